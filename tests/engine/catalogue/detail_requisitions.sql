-- The tabs "Requisições", "Nota Energia Elétrica" and "Normativa BRC": warehouse, sector and
-- reason lookups, the barcode-controlled materials of a company and the product line of each
-- material group. The write entries use keys of their own (990001 and up).

-- @name almoxarifado_search
-- @expect rows>=1
SELECT * FROM (
SELECT A.CODIGO_ALMOXARIFADO "Código", A.NOME "Descrição" FROM KORVA_MAT.V_ALMOXARIFADO A WHERE A.CODIGO_EMPRESA = 1
)
/* Clausula WHERE */
/* Clausula ORDER BY */
-- @end

-- @name almoxarifado_descricao
-- @bind 1='1'
SELECT NOME FROM KORVA_MAT.V_ALMOXARIFADO WHERE CODIGO_ALMOXARIFADO = :1
AND (CODIGO_EMPRESA = 1)
-- @end

-- @name hora_reserva_as_text
-- @expect rows=1
SELECT substr(KORVA.CONVERTE_NUMERO_EM_HORAS(0.3125),1,10) HORA FROM DUAL WHERE substr(KORVA.CONVERTE_NUMERO_EM_HORAS(0.3125),1,10) = '07:30'
-- @end

-- @name setor_search
SELECT * FROM (
SELECT CODIGO_SETOR "Código", DESCRICAO "Descrição" FROM KORVA_PCP.SETOR_INDUSTRIA WHERE ATIVO = 1
)
/* Clausula WHERE */
/* Clausula ORDER BY */
-- @end

-- @name setor_busca_registro
-- @bind 1=1.0
SELECT ID_SETOR_INDUSTRIA, DESCRICAO FROM KORVA_PCP.SETOR_INDUSTRIA WHERE CODIGO_SETOR = :1
AND (ATIVO = 1)
-- @end

-- @name motivo_search
SELECT * FROM (
SELECT CODIGO_MOTIVO_BLOQUEIO "Código", DESCRICAO "Descrição" FROM KORVA_PCP.MOTIVO_BLOQUEIO WHERE ATIVO = 1 AND TIPO = 'B'
)
/* Clausula WHERE */
/* Clausula ORDER BY */
-- @end

-- @name motivo_busca_registro
-- @bind 1=1.0
SELECT ID_MOTIVO_BLOQUEIO, DESCRICAO FROM KORVA_PCP.MOTIVO_BLOQUEIO WHERE CODIGO_MOTIVO_BLOQUEIO = :1
AND (ATIVO = 1 AND TIPO = 'B')
-- @end

-- @name qry_tipo_ligacao
-- @expect rows>=1
SELECT * FROM KORVA_FIS.V_TIPO_LIGACAO ORDER BY CODIGO
-- @end

-- @name qry_grupo_tensao
-- @expect rows>=1
SELECT * FROM KORVA_FIS.V_GRUPO_TENSAO ORDER BY CODIGO
-- @end

-- @name q_material_saida_codbarras
-- @bind codigo_empresa=1.0
select m.id_material_saida_codbarras,
       m.codigo_empresa,
       m.codigo_material,
       m.tipo_codigo_barra,
       v.nome,
       v.codigo_familia,
       v.codigo_familia || ' - ' || v.nome_familia familia,
       v.codigo_grupo,
       v.codigo_grupo || ' - ' || v.nome_grupo grupo
  from korva_mat.material_saida_codbarras m
 inner join KORVA_MAT.V_MATERIAL v on v.codigo_material = m.codigo_material
 where m.codigo_empresa = :codigo_empresa
 order by v.codigo_familia, v.codigo_grupo, m.codigo_material
-- @end

-- @name q_material_saida_codbarras_new_row
-- @bind codigo_empresa=-1.0
-- @expect rows=0
select m.id_material_saida_codbarras,
       m.codigo_empresa,
       m.codigo_material,
       m.tipo_codigo_barra,
       v.nome,
       v.codigo_familia,
       v.codigo_familia || ' - ' || v.nome_familia familia,
       v.codigo_grupo,
       v.codigo_grupo || ' - ' || v.nome_grupo grupo
  from korva_mat.material_saida_codbarras m
 inner join KORVA_MAT.V_MATERIAL v on v.codigo_material = m.codigo_material
 where m.codigo_empresa = :codigo_empresa
 order by v.codigo_familia, v.codigo_grupo, m.codigo_material
-- @end

-- @name picker_empties_key_1
-- @bind Chave=1
DELETE KORVA.CLAUSULA_IN WHERE CHAVE = :Chave
-- @end

-- @name picker_ticks_material_1
-- @bind CHAVE=1
-- @bind DADOS='1'
-- @expect rows=1
INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , 
NUMERO ) 
VALUES ( :CHAVE , :DADOS )
-- @end

-- @name picker_ticks_material_2
-- @bind CHAVE=1
-- @bind DADOS='2'
-- @expect rows=1
INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , 
NUMERO ) 
VALUES ( :CHAVE , :DADOS )
-- @end

-- @name include_picked_materials
-- @bind codigo_empresa=1.0
insert into korva_mat.material_saida_codbarras
  (id_material_saida_codbarras, codigo_empresa, codigo_material, tipo_codigo_barra)
select korva_mat.sq_material_saida_codbarras.nextval, :codigo_empresa, x.codigo_material, 0
  from (select distinct m.codigo_material
          from KORVA_MAT.MATERIAL m
         where m.codigo_material in (select c.numero from KORVA.CLAUSULA_IN c where c.chave = 1)) x
-- @end

-- @name up_material_saida_codbarras_insert
-- @bind id_material_saida_codbarras=990001.0
-- @bind codigo_empresa=1.0
-- @bind codigo_material=3.0
-- @bind tipo_codigo_barra=0.0
-- @expect rows=1
insert into korva_mat.material_saida_codbarras
  (id_material_saida_codbarras, codigo_empresa, codigo_material, tipo_codigo_barra)
values
  (:id_material_saida_codbarras, :codigo_empresa, :codigo_material, :tipo_codigo_barra)
-- @end

-- @name up_material_saida_codbarras_modify
-- @bind id_material_saida_codbarras=990001.0
-- @bind codigo_empresa=1.0
-- @bind codigo_material=3.0
-- @bind tipo_codigo_barra=1.0
-- @bind OLD_id_material_saida_codbarras=990001.0
-- @bind OLD_codigo_empresa=1.0
-- @expect rows=1
update korva_mat.material_saida_codbarras
   set id_material_saida_codbarras = :id_material_saida_codbarras,
       codigo_empresa = :codigo_empresa,
       codigo_material = :codigo_material,
       tipo_codigo_barra = :tipo_codigo_barra
 where id_material_saida_codbarras = :OLD_id_material_saida_codbarras
   and codigo_empresa = :OLD_codigo_empresa
-- @end

-- @name up_material_saida_codbarras_delete
-- @bind OLD_id_material_saida_codbarras=990001.0
-- @bind OLD_codigo_empresa=1.0
-- @expect rows=1
delete from korva_mat.material_saida_codbarras
 where id_material_saida_codbarras = :OLD_id_material_saida_codbarras
   and codigo_empresa = :OLD_codigo_empresa
-- @end

-- @name q_materiais_brc
-- @bind codigo_empresa=1.0
-- @expect rows>=1
select f.codigo_familia,
       f.nome descricao_familia,
       g.codigo_grupo,
       g.nome descricao_grupo,
       l.codigo_linha,
       l.descricao descricao_linha,
       g.sequencial_linha
  from korva_mat.grupo g
 inner join korva_mat.familia f on f.codigo_familia = g.codigo_familia
  left outer join korva_ven.linha l on l.sequencial_linha = g.sequencial_linha
 where g.ativo = 1
   and exists (select 1
                 from korva_mat.material m
                inner join korva_mat.familia mf on mf.codigo_familia = m.codigo_familia
                inner join korva_mat.almoxarifado a
                   on a.codigo_almoxarifado = nvl(m.codigo_almoxarifado, mf.codigo_almoxarifado)
                where m.codigo_familia = g.codigo_familia
                  and m.codigo_grupo = g.codigo_grupo
                  and m.situacao = 'D'
                  and a.codigo_empresa = :codigo_empresa)
 order by f.codigo_familia, g.codigo_grupo
-- @end

-- @name q_materiais_brc_no_company
-- @bind codigo_empresa=-1.0
-- @expect rows=0
select f.codigo_familia,
       f.nome descricao_familia,
       g.codigo_grupo,
       g.nome descricao_grupo,
       l.codigo_linha,
       l.descricao descricao_linha,
       g.sequencial_linha
  from korva_mat.grupo g
 inner join korva_mat.familia f on f.codigo_familia = g.codigo_familia
  left outer join korva_ven.linha l on l.sequencial_linha = g.sequencial_linha
 where g.ativo = 1
   and exists (select 1
                 from korva_mat.material m
                inner join korva_mat.familia mf on mf.codigo_familia = m.codigo_familia
                inner join korva_mat.almoxarifado a
                   on a.codigo_almoxarifado = nvl(m.codigo_almoxarifado, mf.codigo_almoxarifado)
                where m.codigo_familia = g.codigo_familia
                  and m.codigo_grupo = g.codigo_grupo
                  and m.situacao = 'D'
                  and a.codigo_empresa = :codigo_empresa)
 order by f.codigo_familia, g.codigo_grupo
-- @end

-- @name linha_search
SELECT * FROM (
select l.codigo_linha "Código", l.descricao "Descrição" from KORVA_VEN.LINHA l order by l.codigo_linha
)
/* Clausula WHERE */
/* Clausula ORDER BY */
-- @end

-- @name linha_busca_registro
-- @bind 1='1'
SELECT sequencial_linha, descricao FROM korva_ven.linha WHERE codigo_linha = :1
-- @end

-- @name upd_materiais_brc_modify
-- @bind sequencial_linha=null
-- @bind OLD_codigo_grupo=987654.0
-- @bind OLD_codigo_familia=987654.0
-- @expect rows=0
update korva_mat.grupo
   set sequencial_linha = :sequencial_linha
 where codigo_grupo = :OLD_codigo_grupo
   and codigo_familia = :OLD_codigo_familia
-- @end
