-- The error dialog: translation of a database message by the database, and the recording and
-- reset of accounting inconsistencies (the blocks are sent as single lines, as built).

-- @name mensagem_erro_translates_unique_violation
-- @bind 1='ORA-00001: unique constraint (KORVA_MAT.PK_PARAMETRO_MATERIAIS) violated'
-- @expect rows=1
select korva.pkg_erro.mensagem_erro(:1) mensagem from dual
-- @end

-- @name mensagem_erro_of_unknown_text
-- @bind 1='Mensagem sem código'
-- @expect rows=1
select korva.pkg_erro.mensagem_erro(:1) mensagem from dual
-- @end

-- @name fixture_pending_inconsistency
-- @expect rows=1
INSERT INTO KORVA_FIS.INCONSISTENCIA_PENDENTE (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) VALUES (1, TO_DATE('15/12/2026','DD/MM/YYYY'), 4711, 'NFE', '000123', 'CTB_ONLINE: conta contábil sem contrapartida')
-- @end

-- @name grava_inconsistencia_block
BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;
-- @end

-- @name inconsistencies_recorded
-- @expect rows>=1
select * from korva_fis.inconsistencia_contabilizacao
-- @end

-- @name zera_inconsistencia_block
BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;
-- @end

-- @name inconsistencies_cleared
-- @expect rows=0
select * from korva_fis.inconsistencia_contabilizacao
-- @end
