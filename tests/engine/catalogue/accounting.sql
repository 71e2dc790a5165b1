-- The accounting inconsistency screen: its list query and the company and period lines of
-- its report.

-- @name fixture_pending_inconsistency_long_text
-- @expect rows=1
INSERT INTO KORVA_FIS.INCONSISTENCIA_PENDENTE (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) VALUES (1, SYSDATE, 4712, 'NFE', '000124', RPAD('CTB_ONLINE: lançamento sem centro de custo ', 300, '.'))
-- @end

-- @name grava_inconsistencia_block
BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;
-- @end

-- @name q_inconsistencia
-- @expect rows>=1
select i.*,
       substr(i.descricao_erro, 1, 250) descricao
  from korva_fis.inconsistencia_contabilizacao i
order by i.data,
         i.especie
-- @end

-- @name retorna_empresa_atual
-- @expect rows=1
select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual
-- @end

-- @name retorna_nome_empresa
-- @bind empresa=1.0
-- @expect rows=1
select RAZAO_SOCIAL NOME from KORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa
-- @end

-- @name data_hora_servidor
-- @expect rows=1
SELECT SYSDATE "Data" FROM DUAL
-- @end

-- @name zera_inconsistencia_block
BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;
-- @end
