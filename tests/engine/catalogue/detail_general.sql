-- The parameters detail screen: its company list and duplicate test, and the lookup fields of
-- the tabs "Geral" and "Tipo Movimentação Estoque" (search statement as the dialog sends it,
-- exit check as the lookup routine builds it).

-- @name q_empresa
-- @expect rows>=1
SELECT /*PRG #4773*/ EMPRESA.CODIGO_EMPRESA,
       EMPRESA.RAZAO_SOCIAL NOME,
       '(' || TO_CHAR(EMPRESA.CODIGO_EMPRESA,'09') || ') ' || EMPRESA.RAZAO_SOCIAL RAZAO_SOCIAL
  FROM KORVA_FIS.EMPRESA
 WHERE KORVA.PERMISSAO_EMPRESA(EMPRESA.CODIGO_EMPRESA)=1
 ORDER BY NOME
-- @end

-- @name company_display_text_format
-- @expect rows=1
SELECT '(' || TO_CHAR(5,'09') || ') ' || 'KORVA' RAZAO_SOCIAL FROM DUAL WHERE '(' || TO_CHAR(5,'09') || ') ' = '( 05) '
-- @end

-- @name duplicate_company_test
-- @bind CODIGO_EMPRESA=1.0
-- @bind ID_PARAMETRO_MATERIAIS=-1.0
SELECT ID_PARAMETRO_MATERIAIS
  FROM KORVA_MAT.PARAMETRO_MATERIAIS
 WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND ID_PARAMETRO_MATERIAIS <> :ID_PARAMETRO_MATERIAIS
-- @end

-- @name plano_contas_unificado
-- @expect rows=1
SELECT plano_contas_unificado FROM KORVA.CONFIG_KORVA
-- @end

-- @name especie_titulo_search
-- @expect rows>=1
SELECT * FROM (
SELECT codigo_especie "Código", descricao "Descrição" FROM KORVA_FIN.ESPECIE_TITULO
)
/* Clausula WHERE */
/* Clausula ORDER BY */
-- @end

-- @name especie_titulo_descricao
-- @bind 1='DP'
SELECT descricao FROM KORVA_FIN.ESPECIE_TITULO WHERE codigo_especie = :1
-- @end

-- @name especie_titulo_sequencial
-- @bind 1='DP'
SELECT sequencial_especie_titulo FROM KORVA_FIN.ESPECIE_TITULO WHERE codigo_especie = :1
-- @end

-- @name layout_etiqueta_search
SELECT * FROM (
SELECT ID_LAYOUT_EXP "Código", DESCRICAO "Descrição" FROM KORVA_VEN.LAYOUT_EXP WHERE ATIVO = 1
)
/* Clausula WHERE */
/* Clausula ORDER BY */
-- @end

-- @name layout_etiqueta_ativo
-- @bind id_layout_exp=1.0
SELECT ativo FROM korva_ven.layout_exp WHERE id_layout_exp = :id_layout_exp
-- @end

-- @name layout_etiqueta_descricao
-- @bind 1='1'
SELECT DESCRICAO FROM KORVA_VEN.LAYOUT_EXP WHERE ID_LAYOUT_EXP = :1
-- @end

-- @name motivo_bloqueio_search
SELECT * FROM (
SELECT ID_MOTIVO_BLOQUEIO_MATERIAL "Código", DESCRICAO "Descrição" FROM KORVA_MAT.MOTIVO_BLOQUEIO_MATERIAL WHERE ATIVO = 1 AND TIPO = 'B'
)
/* Clausula WHERE */
/* Clausula ORDER BY */
-- @end

-- @name motivo_bloqueio_descricao
-- @bind 1='1'
SELECT DESCRICAO FROM KORVA_MAT.MOTIVO_BLOQUEIO_MATERIAL WHERE ID_MOTIVO_BLOQUEIO_MATERIAL = :1
AND (ATIVO = 1 AND TIPO = 'B')
-- @end

-- @name tipo_mov_search_all
-- @expect rows>=1
SELECT * FROM (
select codigo_tipo_movimentacao "Código", Descricao "Descrição", especie_relacionada "Espécie"
  from KORVA_MAT.TIPO_MOVIMENTACAO tm
)
/* Clausula WHERE */
/* Clausula ORDER BY */
-- @end

-- @name tipo_mov_search_all_word
-- @bind PVALOR='%SA%'
SELECT * FROM (
select codigo_tipo_movimentacao "Código", Descricao "Descrição", especie_relacionada "Espécie"
  from KORVA_MAT.TIPO_MOVIMENTACAO tm
)
/* Clausula WHERE */
WHERE Upper("Descrição") LIKE :PVALOR
/* Clausula ORDER BY */
-- @end

-- @name tipo_mov_search_entry
-- @expect rows>=1
SELECT * FROM (
select codigo_tipo_movimentacao "Código", Descricao "Descrição", especie_relacionada "Espécie"
  from KORVA_MAT.TIPO_MOVIMENTACAO tm
 where operacao = 'E'
)
/* Clausula WHERE */
/* Clausula ORDER BY */
-- @end

-- @name tipo_mov_search_exit
-- @expect rows>=1
SELECT * FROM (
select codigo_tipo_movimentacao "Código", Descricao "Descrição", especie_relacionada "Espécie"
  from KORVA_MAT.TIPO_MOVIMENTACAO tm
 where operacao = 'S'
)
/* Clausula WHERE */
/* Clausula ORDER BY */
-- @end

-- @name tipo_mov_search_return_exit
SELECT * FROM (
select codigo_tipo_movimentacao "Código", Descricao "Descrição", especie_relacionada "Espécie"
  from KORVA_MAT.TIPO_MOVIMENTACAO tm
 where Classificacao = 'D' and operacao = 'S'
)
/* Clausula WHERE */
/* Clausula ORDER BY */
-- @end

-- @name tipo_mov_search_return_entry
SELECT * FROM (
select codigo_tipo_movimentacao "Código", Descricao "Descrição", especie_relacionada "Espécie"
  from KORVA_MAT.TIPO_MOVIMENTACAO tm
 where Classificacao = 'D' and operacao = 'E'
)
/* Clausula WHERE */
/* Clausula ORDER BY */
-- @end

-- @name tipo_mov_search_invoicing
SELECT * FROM (
select codigo_tipo_movimentacao "Código", Descricao "Descrição", especie_relacionada "Espécie"
  from KORVA_MAT.TIPO_MOVIMENTACAO tm
 where Classificacao = 'V' and operacao = 'S'
)
/* Clausula WHERE */
/* Clausula ORDER BY */
-- @end

-- @name tipo_mov_search_adjust_entry
SELECT * FROM (
select tm.codigo_tipo_movimentacao "Código", tm.Descricao "Descrição", especie_relacionada "Espécie"
  from KORVA_MAT.TIPO_MOVIMENTACAO tm, KORVA_MAT.ESPECIE es
 where es.codigo_especie = tm.codigo_especie
   and es.incide_valor_custo = 1 and es.atribuir_valor_zero = 1 and tm.operacao = 'E' and tm.classificacao = 'E'
)
/* Clausula WHERE */
/* Clausula ORDER BY */
-- @end

-- @name tipo_mov_search_adjust_exit
SELECT * FROM (
select tm.codigo_tipo_movimentacao "Código", tm.Descricao "Descrição", especie_relacionada "Espécie"
  from KORVA_MAT.TIPO_MOVIMENTACAO tm, KORVA_MAT.ESPECIE es
 where es.codigo_especie = tm.codigo_especie
   and es.incide_valor_custo = 0 and tm.operacao = 'S' and tm.classificacao = 'S'
)
/* Clausula WHERE */
/* Clausula ORDER BY */
-- @end

-- @name tipo_mov_search_referenced
SELECT * FROM (
select tm.codigo_tipo_movimentacao "Código", tm.Descricao "Descrição", especie_relacionada "Espécie"
  from KORVA_MAT.TIPO_MOVIMENTACAO tm, KORVA_MAT.ESPECIE es
 where es.codigo_especie = tm.codigo_especie
   and es.incide_valor_custo = 1  and tm.operacao = 'E' and tm.classificacao = 'E'
)
/* Clausula WHERE */
/* Clausula ORDER BY */
-- @end

-- @name tipo_mov_search_requisition_entry
SELECT * FROM (
select tm.codigo_tipo_movimentacao "Código", tm.Descricao "Descrição", especie_relacionada "Espécie"
  from KORVA_MAT.TIPO_MOVIMENTACAO tm, KORVA_MAT.ESPECIE es
 where es.codigo_especie = tm.codigo_especie
   and tm.operacao = 'E'
)
/* Clausula WHERE */
/* Clausula ORDER BY */
-- @end

-- @name tipo_mov_search_maintenance
SELECT * FROM (
select tm.codigo_tipo_movimentacao "Código", tm.Descricao "Descrição", especie_relacionada "Espécie"
  from KORVA_MAT.TIPO_MOVIMENTACAO tm, KORVA_MAT.ESPECIE es
 where es.codigo_especie = tm.codigo_especie
   and tm.operacao = 'S' and ordem_servico = 'I' and INFORMAR_ORDEM_SERVICO = 1
)
/* Clausula WHERE */
/* Clausula ORDER BY */
-- @end

-- @name tipo_mov_form_a
-- @bind 1='1'
SELECT Descricao FROM KORVA_MAT.TIPO_MOVIMENTACAO WHERE codigo_tipo_movimentacao = :1
-- @end

-- @name tipo_mov_form_a_exit_only
-- @bind 1='1'
SELECT Descricao FROM KORVA_MAT.TIPO_MOVIMENTACAO WHERE codigo_tipo_movimentacao = :1
AND (operacao = 'S')
-- @end

-- @name tipo_mov_form_a_missing
-- @bind 1='987654'
-- @expect rows=0
SELECT Descricao FROM KORVA_MAT.TIPO_MOVIMENTACAO WHERE codigo_tipo_movimentacao = :1
-- @end

-- @name tipo_mov_form_c
-- @bind codigo_tipo_movimentacao=1
select tm.Classificacao, tm.operacao, tm.Descricao
  from korva_mat.tipo_movimentacao tm
 where tm.codigo_tipo_movimentacao = :codigo_tipo_movimentacao
-- @end

-- @name tipo_mov_form_c_with_species
-- @bind codigo_tipo_movimentacao=1
select es.Incide_valor_custo, es.atribuir_valor_zero, tm.Classificacao, tm.operacao, tm.Descricao
  from korva_mat.tipo_movimentacao tm, korva_mat.especie es
 where es.codigo_especie = tm.codigo_especie
   and tm.codigo_tipo_movimentacao = :codigo_tipo_movimentacao
-- @end

-- @name tipo_mov_form_d_entry
-- @bind codigo_tipo_movimentacao=1
select tm.Descricao
  from korva_mat.tipo_movimentacao tm, korva_mat.especie es
 where es.codigo_especie = tm.codigo_especie
   and tm.codigo_tipo_movimentacao = :codigo_tipo_movimentacao
   and tm.operacao = 'E'
-- @end

-- @name tipo_mov_form_d_maintenance
-- @bind codigo_tipo_movimentacao=1
select tm.Descricao
  from korva_mat.tipo_movimentacao tm, korva_mat.especie es
 where es.codigo_especie = tm.codigo_especie
   and tm.codigo_tipo_movimentacao = :codigo_tipo_movimentacao
   and tm.operacao = 'S' and ordem_servico = 'I' and INFORMAR_ORDEM_SERVICO = 1
-- @end
