-- The parameters list screen: the purchasing-users check before a delete, the new row's key,
-- and the three scheduled jobs (delivery-term notification per company, the reservation job
-- shared by the reserving companies, and the monitoring job 200000). Job numbers 990001 and
-- 990002 are this file's own.

-- @name purchase_users_before_delete
-- @bind codigo_empresa=1.0
 select * 
   from korva_mat.parametro_materiais_usuario_cp 
  where codigo_empresa = :codigo_empresa 
-- @end

-- @name new_row_key
-- @expect rows=1
SELECT KORVA_MAT.SQ_PARAMETRO_MATERIAIS.NEXTVAL SEQUENCIAL FROM DUAL
-- @end

-- @name prazo_job_highest_number
-- @expect rows=1
  SELECT max(JOB) maior_job         FROM DBA_JOBS    
-- @end

-- @name prazo_job_create
-- @bind job=990001.0
-- @bind p_what=' begin   korva.set_nls_parameters;     korva_mat.pkg_ordem_compra.notificar_prazo_oc(1);    COMMIT;        end;             '
  BEGIN     
     KORVA.PKG_NOTIFICACAO.CRIAR_JOB_NOTIFICACAO(:job ,     to_date( '16/12/2026 07:30:00', 'dd-mm-yyyy hh24:mi:ss'), ' sysdate + 1', :p_what); 
  END;      
-- @end

-- @name prazo_job_exists
-- @expect rows=1
  SELECT 1 QTDE          FROM DBA_JOBS       WHERE JOB = 990001
-- @end

-- @name prazo_job_next_run_as_given
-- @expect rows=1
SELECT JOB FROM DBA_JOBS WHERE JOB = 990001 AND NEXT_DATE = TO_DATE('16/12/2026 07:30:00','DD/MM/YYYY HH24:MI:SS')
-- @end

-- @name prazo_job_drop
BEGIN     
  KORVA.PKG_NOTIFICACAO.DROP_JOB_NOTIFICACAO(990001); 
END;      
-- @end

-- @name prazo_job_gone
-- @expect rows=0
  SELECT 1 QTDE          FROM DBA_JOBS       WHERE JOB = 990001
-- @end

-- @name q_valida_job
-- @bind CODIGO_EMPRESA=1.0
-- @bind TIPO='R'
SELECT P.HR_EXECUCAO_RESERVA HORARIO_JOB ,
substr(KORVA.CONVERTE_NUMERO_EM_HORAS(P.HR_EXECUCAO_RESERVA),1,10)  DESC_HR_EXECUCAO_JOB
  FROM KORVA_MAT.PARAMETRO_MATERIAIS P
 WHERE P.CODIGO_EMPRESA <> :CODIGO_EMPRESA
   AND P.GERA_RESERVA_PREVENTIVA = 1
   AND :TIPO = 'R'
-- @end

-- @name reserva_shared_job
  SELECT JOB JOB                        FROM DBA_JOBS ,                          KORVA_MAT.PARAMETRO_MATERIAIS P        WHERE JOB =   P.NUMERO_JOB_RESERVA 
-- @end

-- @name reserva_highest_number
-- @expect rows=1
  SELECT MAX(JOB) MAIOR_JOB         FROM DBA_JOBS    
-- @end

-- @name reserva_job_create
-- @bind job=990002.0
-- @bind p_nextDate=date:2026-12-16 07:30:00
-- @bind p_interval='trunc(SYSDATE) + 1 +  0.3125'
-- @bind p_what=' begin      KORVA_MAN.PKG_PREVENTIVA_EQUIPAMENTO.GERA_REQUISICAO_RESERVADO;     COMMIT;        end;             '
  BEGIN     
     KORVA.PKG_NOTIFICACAO.CRIAR_JOB_NOTIFICACAO(:job , :p_nextDate, :p_interval , :p_what); 
  END;      
-- @end

-- @name reserva_job_exists
-- @expect rows=1
  SELECT 1 QTDE          FROM DBA_JOBS       WHERE JOB = 990002
-- @end

-- @name reserva_job_drop_on_hour_change
-- @bind numero_job=990002.0
BEGIN
  KORVA.PKG_NOTIFICACAO.DROP_JOB_NOTIFICACAO(:numero_job); 
END;
-- @end

-- @name reserva_job_create_again
-- @bind job=990002.0
-- @bind p_nextDate=date:2026-12-16 08:00:00
-- @bind p_interval='trunc(SYSDATE) + 1 +  0.333333333333333'
-- @bind p_what=' begin      KORVA_MAN.PKG_PREVENTIVA_EQUIPAMENTO.GERA_REQUISICAO_RESERVADO;     COMMIT;        end;             '
  BEGIN     
     KORVA.PKG_NOTIFICACAO.CRIAR_JOB_NOTIFICACAO(:job , :p_nextDate, :p_interval , :p_what); 
  END;      
-- @end

-- @name reserva_job_drop_when_nobody_reserves
-- @bind JOB=990002.0
BEGIN
  KORVA.PKG_NOTIFICACAO.DROP_JOB_NOTIFICACAO(:JOB); 
END;
-- @end

-- @name reserva_job_gone
-- @expect rows=0
  SELECT 1 QTDE          FROM DBA_JOBS       WHERE JOB = 990002
-- @end

-- @name q_atualiza_parametros_reserva
-- @bind CODIGO_EMPRESA=1.0
-- @bind HR_EXECUCAO_RESERVA=0.3125
BEGIN
  FOR R IN (SELECT P.CODIGO_EMPRESA
              FROM KORVA_MAT.PARAMETRO_MATERIAIS P
             WHERE P.CODIGO_EMPRESA <> :CODIGO_EMPRESA
               AND P.GERA_RESERVA_PREVENTIVA = 1) LOOP
    UPDATE KORVA_MAT.PARAMETRO_MATERIAIS
       SET HR_EXECUCAO_RESERVA = :HR_EXECUCAO_RESERVA
     WHERE CODIGO_EMPRESA = R.CODIGO_EMPRESA;
  END LOOP;
END;
-- @end

-- @name monitor_job_exists
  SELECT 1              FROM DBA_JOBS      WHERE JOB = 200000
-- @end

-- @name monitor_other_companies
-- @bind codigo_empresa=1.0
select 1 from korva_mat.parametro_materiais where MONITORAR_PROCESSA_COMPRA = 1 and codigo_empresa <> :codigo_empresa
-- @end

-- @name monitor_job_drop
BEGIN KORVA.PKG_NOTIFICACAO.DROP_JOB_NOTIFICACAO; END;
-- @end

-- @name monitor_job_gone
-- @expect rows=0
  SELECT 1              FROM DBA_JOBS      WHERE JOB = 200000
-- @end

-- @name monitor_job_create
BEGIN KORVA.PKG_NOTIFICACAO.CRIAR_JOB_NOTIFICACAO; END;
-- @end

-- @name monitor_job_created
-- @expect rows=1
  SELECT 1              FROM DBA_JOBS      WHERE JOB = 200000
-- @end
