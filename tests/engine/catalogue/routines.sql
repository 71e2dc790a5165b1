-- The shared data routines: each builds one statement, runs it on a temporary query and reads
-- one value or row. Table, column and condition names come from constants of the caller.

-- @name retorna_nome_empresa
-- @bind empresa=1.0
-- @expect rows=1
select RAZAO_SOCIAL NOME from KORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa
-- @end

-- @name retorna_nome_empresa_unknown_company
-- @bind empresa=987654.0
-- @expect rows=0
select RAZAO_SOCIAL NOME from KORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa
-- @end

-- @name retorna_logotipo_empresa
SELECT LOGOTIPO FROM KORVA_FIS.EMPRESA
 WHERE CODIGO_EMPRESA = KORVA.PKG_KORVA.GET_EMPRESA
-- @end

-- @name retorna_usuario_banco
-- @expect rows=1
select user "USER" from dual
-- @end

-- @name retorna_empresa_atual
-- @expect rows=1
select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual
-- @end

-- @name busca_valor_campo_tipo_baixa
-- @bind 1='1'
SELECT DESCRICAO FROM KORVA_FIN.TIPO_BAIXA WHERE CODIGO_TIPO_BAIXA = :1
-- @end

-- @name busca_valor_campo_missing_key
-- @bind 1='987654'
-- @expect rows=0
SELECT DESCRICAO FROM KORVA_FIN.TIPO_BAIXA WHERE CODIGO_TIPO_BAIXA = :1
-- @end

-- @name busca_valor_campo_null_key
-- @bind 1=null
-- @expect rows=0
SELECT DESCRICAO FROM KORVA_FIN.TIPO_BAIXA WHERE CODIGO_TIPO_BAIXA = :1
-- @end

-- @name busca_valor_campo_auto_texto_with_condition
-- @bind 1='1'
SELECT NOME FROM KORVA.AUTO_TEXTO WHERE ID_AUTO_TEXTO = :1
AND (ID_PROCESSO_NOTIFICACAO = 2)
-- @end

-- @name busca_registro_setor
-- @bind 1=1.0
SELECT ID_SETOR_INDUSTRIA, DESCRICAO FROM KORVA_PCP.SETOR_INDUSTRIA WHERE CODIGO_SETOR = :1
AND (ATIVO = 1)
-- @end

-- @name busca_configuracao_plano_contas
-- @expect rows=1
SELECT plano_contas_unificado FROM KORVA.CONFIG_KORVA
-- @end

-- @name busca_configuracao_unknown_column
-- @expect error:ORA-00904
SELECT COLUNA_QUE_NAO_EXISTE FROM KORVA.CONFIG_KORVA
-- @end

-- @name data_hora_servidor
-- @expect rows=1
SELECT SYSDATE "Data" FROM DUAL
-- @end

-- @name proximo_sequencial
-- @expect rows=1
SELECT KORVA_MAT.SQ_PARAMETRO_MATERIAIS.NEXTVAL SEQUENCIAL FROM DUAL
-- @end

-- @name proximo_sequencial_participantes
-- @expect rows=1
SELECT KORVA_MAT.SQ_PARAM_COTACAO_PARTICIPANTE.NEXTVAL SEQUENCIAL FROM DUAL
-- @end

-- @name proximo_sequencial_missing_sequence
-- @expect error:ORA-02289
SELECT KORVA_MAT.SQ_NAO_EXISTE.NEXTVAL SEQUENCIAL FROM DUAL
-- @end

-- @name limpa_clausula_in
-- @bind Chave=77
DELETE KORVA.CLAUSULA_IN WHERE CHAVE = :Chave
-- @end

-- @name adiciona_clausula_in_number
-- @bind CHAVE=77
-- @bind DADOS='1234'
-- @expect rows=1
INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , 
NUMERO ) 
VALUES ( :CHAVE , :DADOS )
-- @end

-- @name adiciona_clausula_in_decimal_number
-- @bind CHAVE=77
-- @bind DADOS='12.5'
-- @expect rows=1
INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , 
NUMERO ) 
VALUES ( :CHAVE , :DADOS )
-- @end

-- @name adiciona_clausula_in_date
-- @bind CHAVE=77
-- @bind DADOS='15/12/2026'
-- @expect rows=1
INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , 
DATA )
VALUES ( :CHAVE , :DADOS )
-- @end

-- @name adiciona_clausula_in_text
-- @bind CHAVE=77
-- @bind DADOS='AB'
-- @expect rows=1
INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , 
CARACTER ) 
VALUES ( :CHAVE , :DADOS )
-- @end

-- @name clausula_in_number_reads_back
-- @expect rows=2
SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 77 AND NUMERO IN (1234, 12.5)
-- @end

-- @name clausula_in_date_reads_back
-- @expect rows=1
SELECT DATA FROM KORVA.CLAUSULA_IN WHERE CHAVE = 77 AND DATA = TO_DATE('15/12/2026','DD/MM/YYYY')
-- @end

-- @name adiciona_clausula_in_text_not_a_number
-- @bind CHAVE=77
-- @bind DADOS='ABC'
-- @expect error:ORA-01722
INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , 
NUMERO ) 
VALUES ( :CHAVE , :DADOS )
-- @end

-- @name limpa_clausula_in_empties_the_key
-- @bind Chave=77
-- @expect rows=4
DELETE KORVA.CLAUSULA_IN WHERE CHAVE = :Chave
-- @end

-- @name layout_exportacao_ativo
-- @bind id_layout_exp=1.0
SELECT ativo FROM korva_ven.layout_exp WHERE id_layout_exp = :id_layout_exp
-- @end

-- @name layout_exportacao_ativo_missing
-- @bind id_layout_exp=987654.0
-- @expect rows=0
SELECT ativo FROM korva_ven.layout_exp WHERE id_layout_exp = :id_layout_exp
-- @end

-- @name entidade_ativa
-- @bind id_entidade=1.0
 select ativa 
   from korva_ven.entidade 
  where id_entidade = :id_entidade 
-- @end
