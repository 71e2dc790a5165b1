-- Statements of the save-time checks of a parameter row, in the order of the checks.

-- @name layout_ativo
-- @bind id_layout_exp=1.0
SELECT ativo FROM korva_ven.layout_exp WHERE id_layout_exp = :id_layout_exp
-- @end

-- @name tipo_baixa_valido
-- @bind 1='1'
SELECT DESCRICAO FROM KORVA_FIN.TIPO_BAIXA WHERE CODIGO_TIPO_BAIXA = :1
-- @end

-- @name saida_balanco_is_exit_type
-- @bind codigo_tipo_movimentacao=1.0
 select 1 saida 
   from korva_mat.tipo_movimentacao 
  where codigo_tipo_movimentacao = :codigo_tipo_movimentacao 
    and operacao = 'S'
-- @end

-- @name categoria_saida
-- @bind SEQUENCIAL_CATEGORIA_PEDIDO=1.0
SELECT CP.SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO FROM KORVA_VEN.CATEGORIA_PEDIDO CP WHERE CP.SEQUENCIAL_CATEGORIA_PEDIDO = :SEQUENCIAL_CATEGORIA_PEDIDO
-- @end

-- @name agente_devolucao
-- @bind CODIGO_REPRESENTANTE=1.0
SELECT RP.CODIGO_REPRESENTANTE, RP.RAZAO_SOCIAL FROM KORVA_FIN.REPRESENTANTE RP WHERE RP.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE
-- @end

-- @name tabela_preco_devolucao
-- @bind NUMERO_TABELA=1.0
SELECT TP.SEQUENCIAL_TABELA_PRECO, TP.NUMERO_TABELA, TP.DESCRICAO
  FROM KORVA_VEN.TABELA_PRECO TP 
 WHERE TP.NUMERO_TABELA = :NUMERO_TABELA
-- @end

-- @name condicao_pagamento_devolucao
-- @bind CODIGO_CONDICAO_PAGAMENTO='1'
SELECT CP.CODIGO_CONDICAO_PAGAMENTO, CP.SEQUENCIAL_CONDICAO_PAGAMENTO, CP.DESCRICAO 
  FROM KORVA_VEN.CONDICAO_PAGAMENTO CP 
 WHERE CP.CODIGO_CONDICAO_PAGAMENTO = :CODIGO_CONDICAO_PAGAMENTO
-- @end

-- @name especie_cobranca_devolucao
-- @bind ID_ESPECIE_COBRANCA=1.0
SELECT EC.ID_ESPECIE_COBRANCA, EC.DESCRICAO 
  FROM KORVA_FIN.ESPECIE_COBRANCA EC 
 WHERE EC.ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA
-- @end

-- @name nota_referenciada
-- @bind codigo_tipo_movimentacao=1
Select /*PRG #4773*/ es.Incide_valor_custo, tm.operacao, tm.Descricao, tm.classificacao from korva_mat.tipo_movimentacao tm, korva_mat.especie es 
 Where es.codigo_especie = tm.codigo_especie 
 And tm.codigo_tipo_movimentacao = :codigo_tipo_movimentacao 
-- @end

-- @name entidade_do_agente
-- @bind 1='1'
SELECT ID_ENTIDADE FROM KORVA_FIN.REPRESENTANTE WHERE CODIGO_REPRESENTANTE = :1
-- @end

-- @name entidade_do_funcionario
-- @bind 1='1'
SELECT ID_ENTIDADE FROM KORVA_RH.FUNCIONARIO WHERE CODIGO_FUNCIONARIO = :1
-- @end

-- @name entidade_ativa
-- @bind id_entidade=1.0
 select ativa 
   from korva_ven.entidade 
  where id_entidade = :id_entidade 
-- @end

-- @name motivo_inativar_inclusao
-- @bind ID_MOTIVO_BLOQUEIO_MATERIAL=1.0
SELECT 1 
  FROM KORVA_MAT.MOTIVO_BLOQUEIO_MATERIAL 
 WHERE ID_MOTIVO_BLOQUEIO_MATERIAL = :ID_MOTIVO_BLOQUEIO_MATERIAL
   AND ATIVO = 1
   AND TIPO = 'B' 
-- @end

-- @name motivo_inativar_missing
-- @bind ID_MOTIVO_BLOQUEIO_MATERIAL=987654.0
-- @expect rows=0
SELECT 1 
  FROM KORVA_MAT.MOTIVO_BLOQUEIO_MATERIAL 
 WHERE ID_MOTIVO_BLOQUEIO_MATERIAL = :ID_MOTIVO_BLOQUEIO_MATERIAL
   AND ATIVO = 1
   AND TIPO = 'B' 
-- @end

-- @name difal_conta_centro_custo
-- @bind CONTA=1.0
SELECT POSSUI_CENTRO_CUSTO, CODIGO_CONTA_CONTABIL    
   FROM KORVA_FIS.CONTA_CONTABIL CC 
  WHERE CC.ATIVA = 1 
    AND CC.VISIVEL_FINANCEIRO = 1 
    AND ((CC.CODIGO_EMPRESA =  1) OR    
    (CODIGO_EMPRESA IN (SELECT E.CODIGO_EMPRESA   
                          FROM KORVA_FIS.FILIAL E   
                         WHERE E.CODIGO_EMPRESA_FILIAL =  1 ))) 
                           AND KORVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0 
    AND CC.CONTA = :CONTA 
-- @end
