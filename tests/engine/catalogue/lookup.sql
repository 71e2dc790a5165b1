-- Search dialogs and the material picker: the caller's select wrapped between the WHERE and
-- ORDER BY markers, word searches whose typed value is always a bound text, title sorting,
-- the multi-select search and the family, group and material filters of the picker.

-- @name grid_search_opens_wrapped
-- @expect rows>=1
SELECT * FROM (
SELECT codigo_tipo_baixa "Código", descricao "Descrição" FROM korva_fin.tipo_baixa
)
/* Clausula WHERE */
/* Clausula ORDER BY */
-- @end

-- @name grid_search_with_initial_order
-- @expect rows>=1
SELECT * FROM (
SELECT codigo_tipo_baixa "Código", descricao "Descrição" FROM korva_fin.tipo_baixa
)
/* Clausula WHERE */
/* Clausula ORDER BY */
ORDER BY "Descrição"
-- @end

-- @name word_search_contains_upper
-- @bind PVALOR='%A%'
SELECT * FROM (
SELECT codigo_tipo_baixa "Código", descricao "Descrição" FROM korva_fin.tipo_baixa
)
/* Clausula WHERE */
WHERE Upper("Descrição") LIKE :PVALOR
/* Clausula ORDER BY */
-- @end

-- @name word_search_starts_lower
-- @bind PVALOR='a%'
SELECT * FROM (
SELECT codigo_tipo_baixa "Código", descricao "Descrição" FROM korva_fin.tipo_baixa
)
/* Clausula WHERE */
WHERE Lower("Descrição") LIKE :PVALOR
/* Clausula ORDER BY */
-- @end

-- @name word_search_ends_identical
-- @bind PVALOR='%a'
SELECT * FROM (
SELECT codigo_tipo_baixa "Código", descricao "Descrição" FROM korva_fin.tipo_baixa
)
/* Clausula WHERE */
WHERE "Descrição" LIKE :PVALOR
/* Clausula ORDER BY */
-- @end

-- @name word_search_equal
-- @bind PVALOR='1'
SELECT * FROM (
SELECT codigo_tipo_baixa "Código", descricao "Descrição" FROM korva_fin.tipo_baixa
)
/* Clausula WHERE */
WHERE "Código" = :PVALOR
/* Clausula ORDER BY */
-- @end

-- @name word_search_quote_in_value
-- @bind PVALOR='%D''AGUA%'
SELECT * FROM (
SELECT codigo_tipo_baixa "Código", descricao "Descrição" FROM korva_fin.tipo_baixa
)
/* Clausula WHERE */
WHERE Upper("Descrição") LIKE :PVALOR
/* Clausula ORDER BY */
-- @end

-- @name word_search_empty_contains_everything
-- @bind PVALOR='%%'
SELECT * FROM (
SELECT codigo_tipo_baixa "Código", descricao "Descrição" FROM korva_fin.tipo_baixa
)
/* Clausula WHERE */
WHERE Upper("Descrição") LIKE :PVALOR
/* Clausula ORDER BY */
-- @end

-- @name word_search_less_than_on_number_column
-- @bind PVALOR='ABC'
-- @expect error:ORA-01722
SELECT * FROM (
SELECT codigo_tipo_baixa "Código", descricao "Descrição" FROM korva_fin.tipo_baixa
)
/* Clausula WHERE */
WHERE "Código" < :PVALOR
/* Clausula ORDER BY */
-- @end

-- @name title_click_keeps_condition
-- @bind PVALOR='%%'
SELECT * FROM (
SELECT codigo_tipo_baixa "Código", descricao "Descrição" FROM korva_fin.tipo_baixa
)
/* Clausula WHERE */
WHERE Upper("Descrição") LIKE :PVALOR
/* Clausula ORDER BY */
ORDER BY "Descrição"
-- @end

-- @name grid_search_with_rowid_column
-- @expect rows>=1
SELECT * FROM (
SELECT ROWID, codigo_tipo_baixa "Código", descricao "Descrição" FROM korva_fin.tipo_baixa
)
/* Clausula WHERE */
/* Clausula ORDER BY */
-- @end

-- @name plain_search_order_by_title
-- @bind wordsearch='%%'
-- @expect rows>=1
SELECT Nome "Descrição", CODIGO_Familia "Código"
  FROM KORVA_MAT.Familia
  where nome like :wordsearch order by "Código" ASC /* ORDER ASC */
-- @end

-- @name multi_select_opens
-- @expect rows>=1
SELECT T.*  FROM (
SELECT 0 SEL, S.CODIGO_SETOR "Código", S.DESCRICAO "Descrição", S.ATIVO FROM KORVA_PCP.SETOR_INDUSTRIA S
) T 
/* Clausula WHERE */
/* Clausula ORDER BY */
-- @end

-- @name multi_select_active_rows
-- @bind PVALOR='%%'
-- @expect rows>=1
SELECT T.*  FROM (
SELECT 0 SEL, S.CODIGO_SETOR "Código", S.DESCRICAO "Descrição", S.ATIVO FROM KORVA_PCP.SETOR_INDUSTRIA S
) T 
/* Clausula WHERE */
WHERE Upper("Descrição") LIKE :PVALOR
/* Clausula ORDER BY */
AND ATIVO = 1
-- @end

-- @name multi_select_inactive_rows
-- @bind PVALOR='%%'
SELECT T.*  FROM (
SELECT 0 SEL, S.CODIGO_SETOR "Código", S.DESCRICAO "Descrição", S.ATIVO FROM KORVA_PCP.SETOR_INDUSTRIA S
) T 
/* Clausula WHERE */
WHERE Upper("Descrição") LIKE :PVALOR
/* Clausula ORDER BY */
AND ATIVO = 0
-- @end

-- @name multi_select_both_states
-- @bind PVALOR='%%'
-- @expect rows>=1
SELECT T.*  FROM (
SELECT 0 SEL, S.CODIGO_SETOR "Código", S.DESCRICAO "Descrição", S.ATIVO FROM KORVA_PCP.SETOR_INDUSTRIA S
) T 
/* Clausula WHERE */
WHERE Upper("Descrição") LIKE :PVALOR
/* Clausula ORDER BY */

-- @end

-- @name q_material_all
-- @bind codigo_familia=0.0
-- @bind codigo_grupo=0.0
-- @bind codigo_material=0.0
-- @expect rows>=1
SELECT 0 SELECIONA,
       M.CODIGO_MATERIAL,
       M.NOME,
       M.CODIGO_FAMILIA,
       M.CODIGO_FAMILIA || ' - ' || M.NOME_FAMILIA FAMILIA,
       M.CODIGO_GRUPO,
       M.CODIGO_GRUPO || ' - ' || M.NOME_GRUPO GRUPO
  FROM korva_mat.v_material M
 WHERE M.CODIGO_FAMILIA = DECODE(:codigo_familia, 0, M.CODIGO_FAMILIA, :codigo_familia)
   AND M.CODIGO_GRUPO = DECODE(:codigo_grupo, 0, M.CODIGO_GRUPO, :codigo_grupo)
   AND M.CODIGO_MATERIAL = DECODE(:codigo_material, 0, M.CODIGO_MATERIAL, :codigo_material)
   AND NOT EXISTS (SELECT 1
                     FROM korva_mat.material_saida_codbarras S
                    WHERE S.CODIGO_MATERIAL = M.CODIGO_MATERIAL)
 ORDER BY TO_NUMBER(M.CODIGO_FAMILIA), TO_NUMBER(M.CODIGO_GRUPO), M.CODIGO_MATERIAL
-- @end

-- @name q_material_one_family
-- @bind codigo_familia=1.0
-- @bind codigo_grupo=0.0
-- @bind codigo_material=0.0
SELECT 0 SELECIONA,
       M.CODIGO_MATERIAL,
       M.NOME,
       M.CODIGO_FAMILIA,
       M.CODIGO_FAMILIA || ' - ' || M.NOME_FAMILIA FAMILIA,
       M.CODIGO_GRUPO,
       M.CODIGO_GRUPO || ' - ' || M.NOME_GRUPO GRUPO
  FROM korva_mat.v_material M
 WHERE M.CODIGO_FAMILIA = DECODE(:codigo_familia, 0, M.CODIGO_FAMILIA, :codigo_familia)
   AND M.CODIGO_GRUPO = DECODE(:codigo_grupo, 0, M.CODIGO_GRUPO, :codigo_grupo)
   AND M.CODIGO_MATERIAL = DECODE(:codigo_material, 0, M.CODIGO_MATERIAL, :codigo_material)
   AND NOT EXISTS (SELECT 1
                     FROM korva_mat.material_saida_codbarras S
                    WHERE S.CODIGO_MATERIAL = M.CODIGO_MATERIAL)
 ORDER BY TO_NUMBER(M.CODIGO_FAMILIA), TO_NUMBER(M.CODIGO_GRUPO), M.CODIGO_MATERIAL
-- @end

-- @name q_material_missing_material
-- @bind codigo_familia=0.0
-- @bind codigo_grupo=0.0
-- @bind codigo_material=987654321.0
-- @expect rows=0
SELECT 0 SELECIONA,
       M.CODIGO_MATERIAL,
       M.NOME,
       M.CODIGO_FAMILIA,
       M.CODIGO_FAMILIA || ' - ' || M.NOME_FAMILIA FAMILIA,
       M.CODIGO_GRUPO,
       M.CODIGO_GRUPO || ' - ' || M.NOME_GRUPO GRUPO
  FROM korva_mat.v_material M
 WHERE M.CODIGO_FAMILIA = DECODE(:codigo_familia, 0, M.CODIGO_FAMILIA, :codigo_familia)
   AND M.CODIGO_GRUPO = DECODE(:codigo_grupo, 0, M.CODIGO_GRUPO, :codigo_grupo)
   AND M.CODIGO_MATERIAL = DECODE(:codigo_material, 0, M.CODIGO_MATERIAL, :codigo_material)
   AND NOT EXISTS (SELECT 1
                     FROM korva_mat.material_saida_codbarras S
                    WHERE S.CODIGO_MATERIAL = M.CODIGO_MATERIAL)
 ORDER BY TO_NUMBER(M.CODIGO_FAMILIA), TO_NUMBER(M.CODIGO_GRUPO), M.CODIGO_MATERIAL
-- @end

-- @name familia_name
-- @bind 1='1'
SELECT Nome FROM KORVA_MAT.Familia WHERE Codigo_Familia = :1
-- @end

-- @name grupo_name_of_family
-- @bind 1='1'
SELECT Nome FROM KORVA_MAT.Grupo WHERE Codigo_Grupo = :1
AND (codigo_familia = 1)
-- @end

-- @name material_name_of_family_and_group
-- @bind 1='1'
SELECT Nome FROM KORVA_MAT.Material WHERE Codigo_Material = :1
AND ( CODIGO_FAMILIA = 1 AND CODIGO_GRUPO = 1)
-- @end

-- @name familia_search
-- @bind wordsearch='%%'
-- @expect rows>=1
SELECT Nome "Descrição", CODIGO_Familia "Código"
  FROM KORVA_MAT.Familia
 WHERE nome like :wordsearch 
-- @end

-- @name grupo_search
-- @bind wordsearch='%%'
SELECT Nome "Descrição", CODIGO_grupo "Código"
  FROM KORVA_MAT.grupo
 WHERE nome like :wordsearch 
 and codigo_familia = 1
-- @end

-- @name material_search_in_family_and_group
SELECT * FROM (
SELECT CODIGO_MATERIAL "Código", NOME "Material" FROM KORVA_MAT.MATERIAL WHERE CODIGO_FAMILIA = 1 AND CODIGO_GRUPO = 1
)
/* Clausula WHERE */
/* Clausula ORDER BY */
-- @end

-- @name material_search_all
-- @expect rows>=1
SELECT * FROM (
SELECT CODIGO_MATERIAL "Código", NOME "Material" FROM KORVA_MAT.MATERIAL
)
/* Clausula WHERE */
/* Clausula ORDER BY */
-- @end

-- @name picker_empties_key_1
-- @bind Chave=1
DELETE KORVA.CLAUSULA_IN WHERE CHAVE = :Chave
-- @end

-- @name picker_ticks_material
-- @bind CHAVE=1
-- @bind DADOS='1'
-- @expect rows=1
INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , 
NUMERO ) 
VALUES ( :CHAVE , :DADOS )
-- @end

-- @name picker_unticks_material
-- @bind CODIGO_MATERIAL=1.0
-- @expect rows=1
DELETE FROM KORVA.CLAUSULA_IN WHERE CHAVE = 1 and NUMERO = :CODIGO_MATERIAL
-- @end
