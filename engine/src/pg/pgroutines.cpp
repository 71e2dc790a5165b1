// The host's stored routines as server functions, so that every client of the server sees them.
// A packaged routine SCHEMA.PKG.NAME is the function "pkg.name" of the schema (the translation
// names it so). They run with their owner's rights, read the login user as the embedded engine
// does, and keep their session values (the current company) in the server session's settings.
// A failure they raise as "ORA-nnnnn: text" reaches the caller as that Oracle error. Both texts
// here replace what they define, so that korva-sql --upgrade brings an older database to them.
#include "backend.h"

namespace korva::db::pg {

// Supplies two SQL scripts as string literals; nothing here connects to a server or runs them. The
// first builds the Oracle-like text and number conversions in schema korva_pg and the per-session
// table copies, the second the host's own routines in korva and korva_fis. They meet in the
// session setting korva.nls_numeric_characters: set_nls_parameters writes it and nls_numeric reads
// it, so one call changes how later conversions read and write numbers. The second script also
// relies on korva_pg.sysdate and korva_pg.dba_jobs, which neither script creates. PostgreSQL
// normally checks SQL-language bodies at creation, so a helper must stand above the functions that
// call it.
const char *helperFunctions()
{
    // The raw string passes backslashes and quotes to the server unchanged. num_text turns 0.50
    // into .5 and -0.50 into -.5, while a plain 0 has no point and stays 0. With the setting ',.',
    // to_char(1234.5, 'FM9G999D00') asks the server for FM9,999.00, gets 1,234.50 and swaps both
    // marks in one translate to 1.234,50; two successive replaces would mix them up. to_number
    // reverses this: it drops the group mark, then turns the comma into the point. session_tables
    // skips a copy that already exists, so a repeated call keeps its rows; LIKE copies no grants,
    // hence the loop, where grantee 0 means PUBLIC.
    return R"SQL(
CREATE SCHEMA IF NOT EXISTS korva_pg;
GRANT USAGE ON SCHEMA korva_pg TO PUBLIC;
-- The session's NLS_NUMERIC_CHARACTERS: the decimal character, then the group separator.
CREATE OR REPLACE FUNCTION korva_pg.nls_numeric() RETURNS text LANGUAGE sql STABLE
  AS $$ SELECT coalesce(nullif(pg_catalog.current_setting('korva.nls_numeric_characters', true), ''), '.,') $$;
-- A number as Oracle writes it: no trailing zeros, no zero before the point; in text the
-- session's decimal character stands for the point (implicit conversions, TO_CHAR without a
-- format). UPPER and LOWER of a number keep the point, as the embedded engine's do.
CREATE OR REPLACE FUNCTION korva_pg.num_text(n numeric) RETURNS text LANGUAGE sql IMMUTABLE
  AS $$ SELECT pg_catalog.regexp_replace(pg_catalog.trim_scale(n)::text, '^(-?)0\.', '\1.') $$;
CREATE OR REPLACE FUNCTION korva_pg.txt(n numeric) RETURNS text LANGUAGE sql STABLE
  AS $$ SELECT pg_catalog.translate(korva_pg.num_text(n), '.', pg_catalog.left(korva_pg.nls_numeric(), 1)) $$;
CREATE OR REPLACE FUNCTION korva_pg.txt(v anynonarray) RETURNS text LANGUAGE sql STABLE AS $$ SELECT v::text $$;
CREATE OR REPLACE FUNCTION korva_pg.txt(v text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT v $$;
CREATE OR REPLACE FUNCTION korva_pg.txt(v integer) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT v::text $$;
CREATE OR REPLACE FUNCTION korva_pg.txt(v bigint) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT v::text $$;
-- || ignores NULL; the result of two NULLs (or empty texts) is NULL. Not IMMUTABLE: a number's
-- text depends on the session, and a plan must not keep one folded under another setting.
CREATE OR REPLACE FUNCTION korva_pg.cat(a text, b text) RETURNS text LANGUAGE sql IMMUTABLE
  AS $$ SELECT nullif(pg_catalog.concat(a, b), '') $$;
CREATE OR REPLACE FUNCTION korva_pg.cat(a text, b anynonarray) RETURNS text LANGUAGE sql STABLE
  AS $$ SELECT nullif(pg_catalog.concat(a, korva_pg.txt(b)), '') $$;
CREATE OR REPLACE FUNCTION korva_pg.cat(a anynonarray, b text) RETURNS text LANGUAGE sql STABLE
  AS $$ SELECT nullif(pg_catalog.concat(korva_pg.txt(a), b), '') $$;
CREATE OR REPLACE FUNCTION korva_pg.to_char(n numeric) RETURNS text LANGUAGE sql STABLE STRICT AS $$ SELECT korva_pg.txt(n) $$;
-- Text functions take numbers as Oracle does, written as Oracle writes them.
CREATE OR REPLACE FUNCTION korva_pg.upper(n numeric) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT korva_pg.num_text(n) $$;
CREATE OR REPLACE FUNCTION korva_pg.lower(n numeric) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT korva_pg.num_text(n) $$;
-- A number too wide for its format is all hashes in Oracle, the sign's place included. G and D
-- are the session's group separator and decimal character; ',' and '.' always themselves. The
-- server's own D and G follow its locale, so they are asked for as ',' and '.' and replaced.
CREATE OR REPLACE FUNCTION korva_pg.to_char(n numeric, f text) RETURNS text LANGUAGE sql STABLE STRICT
  AS $$ SELECT CASE WHEN pg_catalog.strpos(r, '#') > 0 THEN pg_catalog.repeat('#', pg_catalog.length(r))
                    ELSE pg_catalog.translate(r, ',.', g || d) END
        FROM (SELECT pg_catalog.to_char(n, pg_catalog.translate(f, 'GgDd', ',,..')) AS r,
                     CASE WHEN pg_catalog.strpos(pg_catalog.upper(f), 'G') > 0 THEN pg_catalog.substr(c, 2, 1) ELSE ',' END AS g,
                     CASE WHEN pg_catalog.strpos(pg_catalog.upper(f), 'D') > 0 THEN pg_catalog.left(c, 1) ELSE '.' END AS d
                FROM (SELECT korva_pg.nls_numeric() AS c) s) x $$;
CREATE OR REPLACE FUNCTION korva_pg.to_char(n integer, f text) RETURNS text LANGUAGE sql STABLE STRICT AS $$ SELECT korva_pg.to_char(n::numeric, f) $$;
CREATE OR REPLACE FUNCTION korva_pg.to_char(n bigint, f text) RETURNS text LANGUAGE sql STABLE STRICT AS $$ SELECT korva_pg.to_char(n::numeric, f) $$;
CREATE OR REPLACE FUNCTION korva_pg.to_char(n double precision, f text) RETURNS text LANGUAGE sql STABLE STRICT AS $$ SELECT korva_pg.to_char(n::numeric, f) $$;
-- TO_NUMBER of a text: Oracle's number text, or one with the session's decimal character for
-- the point; with a format, its group separators and '$' are skipped and its decimal character
-- read as the point: G and D the session's, ',' and '.' themselves, and the session's when the
-- format has neither. Anything else: ORA-01722.
CREATE OR REPLACE FUNCTION korva_pg.to_number(t text) RETURNS numeric LANGUAGE sql STABLE STRICT
  AS $$ SELECT (CASE WHEN c <> '.' AND pg_catalog.strpos(t, '.') = 0 THEN pg_catalog.replace(t, c, '.') ELSE t END)::numeric
        FROM (SELECT pg_catalog.left(korva_pg.nls_numeric(), 1) AS c) s $$;
CREATE OR REPLACE FUNCTION korva_pg.to_number(t text, f text) RETURNS numeric LANGUAGE sql STABLE STRICT
  AS $$ SELECT pg_catalog.replace(pg_catalog.translate(t, g || '$', ''), d, '.')::numeric
        FROM (SELECT CASE WHEN pg_catalog.strpos(pg_catalog.upper(f), 'G') = 0 AND pg_catalog.strpos(f, ',') > 0 THEN ','
                          ELSE pg_catalog.substr(c, 2, 1) END AS g,
                     CASE WHEN pg_catalog.strpos(pg_catalog.upper(f), 'D') = 0 AND pg_catalog.strpos(f, '.') > 0 THEN '.'
                          ELSE pg_catalog.left(c, 1) END AS d
                FROM (SELECT korva_pg.nls_numeric() AS c) s) x $$;
-- The host's key lists and session rows behave as Oracle's global temporary tables: each session
-- has its own temporary copies of KORVA.CLAUSULA_IN and KORVA.KORVA_SESSION (columns, defaults,
-- indexes), where the translation sends every statement that names them, made when it connects.
-- The shared tables stay the definition, and empty; whoever holds a right on one holds it on the
-- copies. The definer's rights: a login whose rights come with SET ROLE alone gets its copies too.
CREATE OR REPLACE FUNCTION korva_pg.session_tables() RETURNS void LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  t text;
  g record;
BEGIN
  FOREACH t IN ARRAY ARRAY['clausula_in', 'korva_session'] LOOP
    CONTINUE WHEN to_regclass('pg_temp.' || t) IS NOT NULL;
    EXECUTE format('CREATE TEMPORARY TABLE pg_temp.%I (LIKE korva.%I INCLUDING ALL)', t, t);
    FOR g IN SELECT a.privilege_type, a.grantee FROM pg_class c, aclexplode(c.relacl) a
              WHERE c.oid = to_regclass('korva.' || t) AND a.grantee <> c.relowner LOOP
      EXECUTE format('GRANT %s ON pg_temp.%I TO %s', g.privilege_type, t,
                     CASE WHEN g.grantee = 0 THEN 'PUBLIC' ELSE quote_ident(pg_get_userbyid(g.grantee)) END);
    END LOOP;
  END LOOP;
END $$;
)SQL";
}

// The routines marked SECURITY DEFINER look up session_user, because current_user would be the
// function's owner there; upper matches it to the usuario column. Their search_path is pinned to
// pg_catalog, so tables and helpers in the bodies need their schema written out. The get_no_
// functions give NULL for a user without a row, while permissao_empresa gives 0. CREATE OR REPLACE
// matches on name and argument types: a changed argument list adds an overload beside the old
// function, and a changed return type is refused. The tables named in SQL-language bodies must
// normally exist before this script runs.
const char *serverRoutines()
{
    // set_empresa stores NULL as an empty text, which get_empresa turns back into NULL, as it does
    // a setting never made. grava_inconsistencia pairs columns by position, so both tables need
    // the same column order; it leaves the pending rows for zera_inconsistencia to delete.
    // mensagem_erro prefers the table's message; otherwise 'ORA-20001: No stock' skips the nine
    // characters of the code, then ': ', and returns the first line, No stock. Its variable found
    // hides the plpgsql flag that drop_job_notificacao tests. Called without arguments at 14:20,
    // criar_job_notificacao schedules job 200000 for 15:00; the drop routine's default must stay
    // the same number.
    return R"SQL(
-- The host's NLS settings: dates typed as text read day first (DD/MM/YYYY), the decimal comma
-- and the point as group separator (NLS_NUMERIC_CHARACTERS ',.', see korva_pg.nls_numeric).
CREATE OR REPLACE FUNCTION korva.set_nls_parameters() RETURNS void LANGUAGE sql
  AS $$ SELECT pg_catalog.set_config('datestyle', 'ISO, DMY', false);
        SELECT pg_catalog.set_config('korva.nls_numeric_characters', ',.', false); $$;
CREATE OR REPLACE FUNCTION korva."pkg_korva.set_empresa"(n numeric) RETURNS void LANGUAGE sql
  AS $$ SELECT pg_catalog.set_config('korva.empresa', coalesce(n::text, ''), false); $$;
CREATE OR REPLACE FUNCTION korva."pkg_korva.get_empresa"() RETURNS numeric LANGUAGE sql STABLE
  AS $$ SELECT NULLIF(pg_catalog.current_setting('korva.empresa', true), '')::numeric $$;
CREATE OR REPLACE FUNCTION korva."pkg_korva.get_no_insert"() RETURNS numeric LANGUAGE sql STABLE SECURITY DEFINER
  SET search_path = pg_catalog
  AS $$ SELECT no_insert FROM korva.direito_usuario WHERE usuario = upper(session_user) $$;
CREATE OR REPLACE FUNCTION korva."pkg_korva.get_no_update"() RETURNS numeric LANGUAGE sql STABLE SECURITY DEFINER
  SET search_path = pg_catalog
  AS $$ SELECT no_update FROM korva.direito_usuario WHERE usuario = upper(session_user) $$;
CREATE OR REPLACE FUNCTION korva."pkg_korva.get_no_delete"() RETURNS numeric LANGUAGE sql STABLE SECURITY DEFINER
  SET search_path = pg_catalog
  AS $$ SELECT no_delete FROM korva.direito_usuario WHERE usuario = upper(session_user) $$;
CREATE OR REPLACE FUNCTION korva.permissao_empresa(n numeric) RETURNS numeric LANGUAGE sql STABLE SECURITY DEFINER
  SET search_path = pg_catalog
  AS $$ SELECT CASE WHEN EXISTS (SELECT 1 FROM korva.permissao_empresa_usuario
                                  WHERE usuario = upper(session_user) AND codigo_empresa = n) THEN 1 ELSE 0 END $$;
CREATE OR REPLACE FUNCTION korva.converte_numero_em_horas(n numeric) RETURNS text LANGUAGE sql IMMUTABLE STRICT
  SET search_path = pg_catalog
  AS $$ SELECT lpad((m / 60)::text, 2, '0') || ':' || lpad((m % 60)::text, 2, '0')
          FROM (SELECT round(n * 1440)::bigint AS m) x $$;
CREATE OR REPLACE FUNCTION korva_fis."pkg_conta_contabil.possui_filhos"(n numeric) RETURNS numeric LANGUAGE sql STABLE SECURITY DEFINER
  SET search_path = pg_catalog
  AS $$ SELECT CASE WHEN EXISTS (SELECT 1 FROM korva_fis.conta_contabil WHERE codigo_conta_contabil_pai = n)
                    THEN 1 ELSE 0 END $$;
CREATE OR REPLACE FUNCTION korva_fis."pkg_inconsistencia_contabil.grava_inconsistencia"() RETURNS void LANGUAGE sql SECURITY DEFINER
  SET search_path = pg_catalog
  AS $$ INSERT INTO korva_fis.inconsistencia_contabilizacao SELECT * FROM korva_fis.inconsistencia_pendente $$;
CREATE OR REPLACE FUNCTION korva_fis."pkg_inconsistencia_contabil.zera_inconsistencia"() RETURNS void LANGUAGE sql SECURITY DEFINER
  SET search_path = pg_catalog
  AS $$ DELETE FROM korva_fis.inconsistencia_pendente $$;
CREATE OR REPLACE FUNCTION korva."pkg_erro.mensagem_erro"(t text) RETURNS text LANGUAGE plpgsql STABLE SECURITY DEFINER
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
CREATE OR REPLACE FUNCTION korva."pkg_notificacao.criar_job_notificacao"(p_job numeric DEFAULT NULL, p_next timestamp DEFAULT NULL,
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
CREATE OR REPLACE FUNCTION korva."pkg_notificacao.drop_job_notificacao"(p_job numeric DEFAULT 200000) RETURNS void LANGUAGE plpgsql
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
