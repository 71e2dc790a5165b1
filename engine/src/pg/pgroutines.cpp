// The host's stored routines as server functions, so that every client of the server sees them.
// A packaged routine SCHEMA.PKG.NAME is the function "pkg.name" of the schema (the translation
// names it so). They run with their owner's rights, read the login user as the embedded engine
// does, and keep their session values (the current company) in the server session's settings.
// A failure they raise as "ORA-nnnnn: text" reaches the caller as that Oracle error.
#include "backend.h"

namespace korva::db::pg {

const char *serverRoutines()
{
    return R"SQL(
-- The host's NLS settings: dates typed as text read day first (DD/MM/YYYY). The decimal comma of
-- NLS_NUMERIC_CHARACTERS is not applied on the server yet.
CREATE FUNCTION korva.set_nls_parameters() RETURNS void LANGUAGE sql
  AS $$ SELECT pg_catalog.set_config('datestyle', 'ISO, DMY', false); $$;
CREATE FUNCTION korva."pkg_korva.set_empresa"(n numeric) RETURNS void LANGUAGE sql
  AS $$ SELECT pg_catalog.set_config('korva.empresa', coalesce(n::text, ''), false); $$;
CREATE FUNCTION korva."pkg_korva.get_empresa"() RETURNS numeric LANGUAGE sql STABLE
  AS $$ SELECT NULLIF(pg_catalog.current_setting('korva.empresa', true), '')::numeric $$;
CREATE FUNCTION korva."pkg_korva.get_no_insert"() RETURNS numeric LANGUAGE sql STABLE SECURITY DEFINER
  SET search_path = pg_catalog
  AS $$ SELECT no_insert FROM korva.direito_usuario WHERE usuario = upper(session_user) $$;
CREATE FUNCTION korva."pkg_korva.get_no_update"() RETURNS numeric LANGUAGE sql STABLE SECURITY DEFINER
  SET search_path = pg_catalog
  AS $$ SELECT no_update FROM korva.direito_usuario WHERE usuario = upper(session_user) $$;
CREATE FUNCTION korva."pkg_korva.get_no_delete"() RETURNS numeric LANGUAGE sql STABLE SECURITY DEFINER
  SET search_path = pg_catalog
  AS $$ SELECT no_delete FROM korva.direito_usuario WHERE usuario = upper(session_user) $$;
CREATE FUNCTION korva.permissao_empresa(n numeric) RETURNS numeric LANGUAGE sql STABLE SECURITY DEFINER
  SET search_path = pg_catalog
  AS $$ SELECT CASE WHEN EXISTS (SELECT 1 FROM korva.permissao_empresa_usuario
                                  WHERE usuario = upper(session_user) AND codigo_empresa = n) THEN 1 ELSE 0 END $$;
CREATE FUNCTION korva.converte_numero_em_horas(n numeric) RETURNS text LANGUAGE sql IMMUTABLE STRICT
  SET search_path = pg_catalog
  AS $$ SELECT lpad((m / 60)::text, 2, '0') || ':' || lpad((m % 60)::text, 2, '0')
          FROM (SELECT round(n * 1440)::bigint AS m) x $$;
CREATE FUNCTION korva_fis."pkg_conta_contabil.possui_filhos"(n numeric) RETURNS numeric LANGUAGE sql STABLE SECURITY DEFINER
  SET search_path = pg_catalog
  AS $$ SELECT CASE WHEN EXISTS (SELECT 1 FROM korva_fis.conta_contabil WHERE codigo_conta_contabil_pai = n)
                    THEN 1 ELSE 0 END $$;
CREATE FUNCTION korva_fis."pkg_inconsistencia_contabil.grava_inconsistencia"() RETURNS void LANGUAGE sql SECURITY DEFINER
  SET search_path = pg_catalog
  AS $$ INSERT INTO korva_fis.inconsistencia_contabilizacao SELECT * FROM korva_fis.inconsistencia_pendente $$;
CREATE FUNCTION korva_fis."pkg_inconsistencia_contabil.zera_inconsistencia"() RETURNS void LANGUAGE sql SECURITY DEFINER
  SET search_path = pg_catalog
  AS $$ DELETE FROM korva_fis.inconsistencia_pendente $$;
CREATE FUNCTION korva."pkg_erro.mensagem_erro"(t text) RETURNS text LANGUAGE plpgsql STABLE SECURITY DEFINER
  SET search_path = pg_catalog
  AS $$
DECLARE
  code text := substring(t from 'ORA-[0-9]{5}');
  found text;
  rest text;
BEGIN
  IF code IS NULL THEN
    RETURN t;
  END IF;
  SELECT mensagem INTO found FROM korva.mensagem_erro WHERE codigo = code;
  IF found IS NOT NULL THEN
    RETURN found;
  END IF;
  -- Application errors carry their own user text.
  IF substring(code from 5)::int BETWEEN 20000 AND 20999 THEN
    rest := substring(t from position(code in t) + 9);
    IF left(rest, 2) = ': ' THEN
      rest := substring(rest from 3);
    END IF;
    RETURN split_part(rest, E'\n', 1);
  END IF;
  RETURN t;
END $$;
CREATE FUNCTION korva."pkg_notificacao.criar_job_notificacao"(p_job numeric DEFAULT NULL, p_next timestamp DEFAULT NULL,
                                                               p_interval text DEFAULT NULL, p_what text DEFAULT NULL)
  RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog
  AS $$
BEGIN
  IF p_job IS NULL AND p_next IS NULL AND p_interval IS NULL AND p_what IS NULL THEN
    -- The purchase-monitoring job: every hour, from the next whole hour.
    p_job := 200000;
    p_next := date_trunc('hour', korva_pg.sysdate()::timestamp) + interval '1 hour';
    p_interval := 'SYSDATE + 1/24';
    p_what := 'BEGIN KORVA.SET_NLS_PARAMETERS; KORVA_MAT.PKG_MONITORAMENTO_COMPRA.PROCESSAR; COMMIT; END;';
  ELSIF p_job IS NULL THEN
    RAISE EXCEPTION 'ORA-06550: line 1, column 1:%PLS-00306: wrong number or types of arguments in call to ''CRIAR_JOB_NOTIFICACAO''', E'\n';
  END IF;
  IF EXISTS (SELECT 1 FROM korva_pg.dba_jobs WHERE job = p_job) THEN
    RAISE EXCEPTION 'ORA-00001: unique constraint (SYS.I_JOB_JOB) violated';
  END IF;
  INSERT INTO korva_pg.dba_jobs (job, log_user, priv_user, schema_user, next_date, "interval", what, broken, failures, total_time)
  VALUES (p_job, upper(session_user), upper(session_user), upper(session_user), p_next, p_interval, p_what, 'N', 0, 0);
END $$;
CREATE FUNCTION korva."pkg_notificacao.drop_job_notificacao"(p_job numeric DEFAULT 200000) RETURNS void LANGUAGE plpgsql
  SECURITY DEFINER SET search_path = pg_catalog
  AS $$
BEGIN
  DELETE FROM korva_pg.dba_jobs WHERE job = p_job;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'ORA-23421: job number % is not a job in the job queue', p_job;
  END IF;
END $$;
)SQL";
}

}  // namespace korva::db::pg
