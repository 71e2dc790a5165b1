-- The tabs "Devolução" and "DIFAL": the offered financial-return defaults (key list 10), the
-- lookups of the return order, of the receivable title and of the advance, the accounts of the
-- current company and its branches, and the DIFAL supplier, account and cost object.

-- @name key_list_10_cleared
-- @bind Chave=10
DELETE KORVA.CLAUSULA_IN WHERE CHAVE = :Chave
-- @end

-- @name key_list_10_offers_tr
-- @bind CHAVE=10
-- @bind DADOS='TR'
-- @expect rows=1
INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , 
CARACTER ) 
VALUES ( :CHAVE , :DADOS )
-- @end

-- @name key_list_10_offers_oc
-- @bind CHAVE=10
-- @bind DADOS='OC'
-- @expect rows=1
INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , 
CARACTER ) 
VALUES ( :CHAVE , :DADOS )
-- @end

-- @name key_list_10_offers_sd
-- @bind CHAVE=10
-- @bind DADOS='SD'
-- @expect rows=1
INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , 
CARACTER ) 
VALUES ( :CHAVE , :DADOS )
-- @end

-- @name q_devolucao_financeira_default
-- @expect rows=3
SELECT *
  FROM KORVA_MAT.V_DEVOLUCAO_FINANCEIRA_DEFAULT
 WHERE CODIGO IN (SELECT C.CARACTER FROM KORVA.CLAUSULA_IN C WHERE C.CHAVE = 10)
-- @end

-- @name categoria_saida_search
-- @expect rows>=1
SELECT * FROM (
select cp.sequencial_categoria_pedido "Código", cp.descricao "Descrição" from korva_ven.categoria_pedido cp where cp.ativa = 1 and cp.operacao = 'D' order by cp.categoria_default desc
)
/* Clausula WHERE */
/* Clausula ORDER BY */
-- @end

-- @name agente_search
-- @expect rows>=1
SELECT * FROM (
select r.codigo_representante "Código", e.fantasia "Nome Fantasia" from korva_fin.representante r inner join korva_ven.v_entidade e on r.id_entidade = e.id_entidade order by e.fantasia
)
/* Clausula WHERE */
/* Clausula ORDER BY */
-- @end

-- @name tabela_preco_search
-- @expect rows>=1
SELECT * FROM (
select t.numero_tabela "Número", t.descricao "Descrição" from korva_ven.tabela_preco t where t.cancelado <> 1
)
/* Clausula WHERE */
/* Clausula ORDER BY */
-- @end

-- @name condicao_pagamento_search
-- @expect rows>=1
SELECT * FROM (
select p.codigo_condicao_pagamento "Código", p.descricao "Descrição" from korva_ven.condicao_pagamento p order by p.descricao
)
/* Clausula WHERE */
/* Clausula ORDER BY */
-- @end

-- @name especie_cobranca_search
-- @expect rows>=1
SELECT * FROM (
select c.id_especie_cobranca "Código", c.descricao "Descrição", decode(c.tipo, 'CO', 'Cobrança', 'CA', 'Carteira', 'CH', 'Cheque-Pré', 'AV', 'À Vista', c.tipo) "Tipo" from korva_fin.especie_cobranca c order by c.descricao
)
/* Clausula WHERE */
/* Clausula ORDER BY */
-- @end

-- @name tipo_baixa_search
-- @expect rows>=1
SELECT * FROM (
select codigo_tipo_baixa "Código", descricao "Descrição" from korva_fin.tipo_baixa
)
/* Clausula WHERE */
/* Clausula ORDER BY */
-- @end

-- @name empresa_local_search
-- @expect rows>=1
SELECT * FROM (
select e.Codigo_Empresa "Código", e.razao_social "Razão Social" from korva_fis.empresa e order by e.Codigo_Empresa
)
/* Clausula WHERE */
/* Clausula ORDER BY */
-- @end

-- @name moeda_search
-- @expect rows>=1
SELECT * FROM (
select i.Codigo_Indice "Código", i.descricao "Descrição" from korva_fin.indice i order by i.Codigo_Indice
)
/* Clausula WHERE */
/* Clausula ORDER BY */
-- @end

-- @name especie_titulo_search
-- @expect rows>=1
SELECT * FROM (
select et.codigo_especie "Código", et.descricao "Descrição" from korva_fin.especie_titulo et order by et.descricao
)
/* Clausula WHERE */
/* Clausula ORDER BY */
-- @end

-- @name agente_titulo_search
-- @expect rows>=1
SELECT * FROM (
select r.codigo_representante "Código", r.razao_social "Razão Social" from korva_fin.representante r inner join korva_ven.v_entidade e on r.id_entidade = e.id_entidade order by e.fantasia
)
/* Clausula WHERE */
/* Clausula ORDER BY */
-- @end

-- @name tipo_baixa_adto_search
-- @expect rows>=1
SELECT * FROM (
select t.codigo_tipo_baixa "Código", t.descricao "Descrição" from korva_fin.tipo_baixa t where t.tipo = 'N' order by t.codigo_tipo_baixa
)
/* Clausula WHERE */
/* Clausula ORDER BY */
-- @end

-- @name objeto_custo_adto_search
-- @expect rows>=1
SELECT * FROM (
select codigo_objeto_custo "Código", descricao "Descrição" from korva_ger.objeto_custo where ativo = 1 order by descricao
)
/* Clausula WHERE */
/* Clausula ORDER BY */
-- @end

-- @name ocorrencia_search
-- @expect rows>=1
SELECT * FROM (
select OP.ID_OCORRENCIA_PAGAR "Código", OP.DESCRICAO "Descrição" from KORVA_FIN.OCORRENCIA_PAGAR OP where OP.TIPO_MODIFICACAO = 'A' order by OP.DESCRICAO
)
/* Clausula WHERE */
/* Clausula ORDER BY */
-- @end

-- @name conta_contabil_search
-- @expect rows>=1
SELECT * FROM (
select Conta "Conta", Classificacao "Classificação", Descricao "Descrição"
  from korva_fis.conta_contabil
 where Ativa = 1
   and (CODIGO_EMPRESA = 1 OR CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM KORVA_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = 1))
   and korva_fis.pkg_conta_contabil.possui_filhos(codigo_conta_contabil) = 0
 order by Classificacao
)
/* Clausula WHERE */
/* Clausula ORDER BY */
-- @end

-- @name categoria_saida_exit
-- @bind 1='1'
SELECT DESCRICAO FROM KORVA_VEN.CATEGORIA_PEDIDO WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :1
-- @end

-- @name agente_exit
-- @bind 1='1'
SELECT RAZAO_SOCIAL FROM KORVA_FIN.REPRESENTANTE WHERE CODIGO_REPRESENTANTE = :1
-- @end

-- @name agente_entidade
-- @bind 1='1'
SELECT ID_ENTIDADE FROM KORVA_FIN.REPRESENTANTE WHERE CODIGO_REPRESENTANTE = :1
-- @end

-- @name tabela_preco_exit
-- @bind 1='1'
SELECT DESCRICAO FROM KORVA_VEN.TABELA_PRECO WHERE NUMERO_TABELA = :1
-- @end

-- @name condicao_pagamento_exit
-- @bind 1='1'
SELECT DESCRICAO FROM KORVA_VEN.CONDICAO_PAGAMENTO WHERE CODIGO_CONDICAO_PAGAMENTO = :1
-- @end

-- @name especie_cobranca_exit
-- @bind 1='1'
SELECT DESCRICAO FROM KORVA_FIN.ESPECIE_COBRANCA WHERE ID_ESPECIE_COBRANCA = :1
-- @end

-- @name tipo_baixa_exit
-- @bind 1='1'
SELECT DESCRICAO FROM KORVA_FIN.TIPO_BAIXA WHERE CODIGO_TIPO_BAIXA = :1
-- @end

-- @name empresa_local_exit
-- @bind 1='1'
SELECT RAZAO_SOCIAL FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :1
-- @end

-- @name moeda_exit
-- @bind 1='1'
SELECT DESCRICAO FROM KORVA_FIN.INDICE WHERE CODIGO_INDICE = :1
-- @end

-- @name tipo_baixa_adto_exit
-- @bind 1='1'
SELECT DESCRICAO FROM KORVA_FIN.TIPO_BAIXA WHERE CODIGO_TIPO_BAIXA = :1
AND (TIPO = 'N')
-- @end

-- @name objeto_custo_adto_exit
-- @bind 1='1'
SELECT DESCRICAO FROM KORVA_GER.OBJETO_CUSTO WHERE CODIGO_OBJETO_CUSTO = :1
AND (ATIVO = 1)
-- @end

-- @name ocorrencia_exit
-- @bind 1='1'
SELECT DESCRICAO FROM KORVA_FIN.OCORRENCIA_PAGAR WHERE ID_OCORRENCIA_PAGAR = :1
AND (TIPO_MODIFICACAO = 'A')
-- @end

-- @name empresa_local_exit_typed_text_not_a_number
-- @bind 1='1A'
-- @expect error:ORA-01722
SELECT RAZAO_SOCIAL FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :1
-- @end

-- @name especie_titulo_exit
-- @bind codigo_especie='DP'
select c.sequencial_especie_titulo, c.descricao
  from KORVA_FIN.ESPECIE_TITULO c
 where c.codigo_especie = :codigo_especie
-- @end

-- @name conta_contabil_titulo_exit
-- @bind conta='1'
-- @bind empresa=1.0
select codigo_conta_contabil, descricao
  from korva_fis.conta_contabil
 where conta = :conta
   and ativa = 1
   and (CODIGO_EMPRESA = :empresa OR CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM KORVA_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :empresa))
   and korva_fis.pkg_conta_contabil.possui_filhos(codigo_conta_contabil) = 0
-- @end

-- @name conta_contabil_adto_exit
-- @bind conta='1'
-- @bind empresa=1.0
select codigo_conta_contabil, descricao, possui_centro_custo
  from korva_fis.conta_contabil
 where conta = :conta
   and ativa = 1
   and (CODIGO_EMPRESA = :empresa OR CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM KORVA_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :empresa))
   and korva_fis.pkg_conta_contabil.possui_filhos(codigo_conta_contabil) = 0
-- @end

-- @name ajusta_objeto_custo_adto
-- @bind conta='1'
select cc.possui_centro_custo,
       nvl(x.qtde, 0) possui_objeto_custo,
       decode(x.qtde, 1, x.codigo_objeto_custo, null) codigo_objeto_custo,
       oc.descricao
  from korva_fis.conta_contabil cc
 inner join korva_ger.empenho emp on emp.codigo_empenho = cc.conta
  left outer join (select cco.codigo_conta_contabil, count(*) qtde, max(cco.codigo_objeto_custo) codigo_objeto_custo
                     from korva_fis.conta_contabil_objeto_custo cco
                    group by cco.codigo_conta_contabil) x
    on x.codigo_conta_contabil = cc.codigo_conta_contabil
  left outer join korva_ger.objeto_custo oc on oc.codigo_objeto_custo = decode(x.qtde, 1, x.codigo_objeto_custo, null)
 where cc.conta = :conta
-- @end

-- @name fornecedor_difal_search
-- @bind PVALOR='A%'
SELECT * FROM (
SELECT Razao_Social "Razão Social", Codigo_Fornecedor "Código" FROM KORVA_MAT.FORNECEDOR
)
/* Clausula WHERE */
WHERE Upper("Razão Social") LIKE :PVALOR
/* Clausula ORDER BY */
-- @end

-- @name fornecedor_difal_exit
-- @bind CODIGO_FORNECEDOR=1.0
SELECT RAZAO_SOCIAL FROM KORVA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR
-- @end

-- @name conta_contabil_difal_search
-- @expect rows>=1
SELECT * FROM (
SELECT CC.DESCRICAO "Descrição", CC.CONTA "Conta"
  FROM KORVA_FIS.CONTA_CONTABIL CC
 WHERE CC.ATIVA = 1
   AND CC.VISIVEL_FINANCEIRO = 1
   AND (CC.CODIGO_EMPRESA = 1 OR CC.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM KORVA_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = 1))
   AND KORVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0
)
/* Clausula WHERE */
/* Clausula ORDER BY */
-- @end

-- @name conta_contabil_difal_search_word
-- @bind PVALOR='1%'
SELECT * FROM (
SELECT CC.DESCRICAO "Descrição", CC.CONTA "Conta"
  FROM KORVA_FIS.CONTA_CONTABIL CC
 WHERE CC.ATIVA = 1
   AND CC.VISIVEL_FINANCEIRO = 1
   AND (CC.CODIGO_EMPRESA = 1 OR CC.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM KORVA_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = 1))
   AND KORVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0
)
/* Clausula WHERE */
WHERE Upper("Conta") LIKE :PVALOR
/* Clausula ORDER BY */
-- @end

-- @name conta_contabil_difal_exit
-- @bind CONTA='1'
SELECT CC.CODIGO_CONTA_CONTABIL, CC.ATIVA, CC.DESCRICAO
  FROM KORVA_FIS.CONTA_CONTABIL CC
 WHERE CC.CONTA = :CONTA
   AND CC.VISIVEL_FINANCEIRO = 1
   AND (CC.CODIGO_EMPRESA = 1 OR CC.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM KORVA_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = 1))
   AND KORVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0
-- @end

-- @name objeto_custo_difal_account
-- @bind CONTA='1'
SELECT CC.POSSUI_CENTRO_CUSTO, CC.CODIGO_CONTA_CONTABIL
  FROM KORVA_FIS.CONTA_CONTABIL CC
 WHERE CC.ATIVA = 1
   AND CC.VISIVEL_FINANCEIRO = 1
   AND (CC.CODIGO_EMPRESA = 1 OR CC.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM KORVA_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = 1))
   AND KORVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0
   AND CC.CONTA = :CONTA
-- @end

-- @name objeto_custo_difal_links
-- @bind CODIGO_CONTA_CONTABIL=1.0
-- @expect rows=1
SELECT COUNT(*) QTDE FROM KORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO WHERE CODIGO_CONTA_CONTABIL = :CODIGO_CONTA_CONTABIL
-- @end

-- @name objeto_custo_difal_search
-- @bind PVALOR='%'
-- @expect rows>=1
SELECT * FROM (
SELECT Descricao "Descrição", Codigo_Objeto_Custo "Código"
  FROM KORVA_GER.OBJETO_CUSTO
 WHERE Ativo = 1
)
/* Clausula WHERE */
WHERE Upper("Descrição") LIKE :PVALOR
/* Clausula ORDER BY */
-- @end

-- @name objeto_custo_difal_search_restricted
SELECT * FROM (
SELECT Descricao "Descrição", Codigo_Objeto_Custo "Código"
  FROM KORVA_GER.OBJETO_CUSTO
 WHERE Ativo = 1
   AND Codigo_Objeto_Custo IN (SELECT X.CODIGO_OBJETO_CUSTO FROM KORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO X WHERE X.CODIGO_CONTA_CONTABIL = 1)
)
/* Clausula WHERE */
/* Clausula ORDER BY */
-- @end

-- @name objeto_custo_difal_exit
-- @bind CODIGO_OBJETO_CUSTO=1.0
SELECT ATIVO, DESCRICAO
  FROM KORVA_GER.OBJETO_CUSTO
 WHERE CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO
-- @end

-- @name objeto_custo_difal_exit_restricted
-- @bind CODIGO_OBJETO_CUSTO=1.0
-- @bind CODIGO_CONTA_CONTABIL=1.0
SELECT ATIVO, DESCRICAO
  FROM KORVA_GER.OBJETO_CUSTO
 WHERE CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO
   AND CODIGO_OBJETO_CUSTO IN (SELECT X.CODIGO_OBJETO_CUSTO FROM KORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO X WHERE X.CODIGO_CONTA_CONTABIL = :CODIGO_CONTA_CONTABIL)
-- @end

-- @name possui_filhos_of_missing_account
-- @expect rows=1
SELECT KORVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(987654) FILHOS FROM DUAL WHERE KORVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(987654) = 0
-- @end
