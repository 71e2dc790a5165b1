-- Set-up of a connection that the data module opens by itself, and the hand-over of the
-- host's session parameters. The role password is a setting: the test puts it in place of
-- the marker {{setting:role_password}}, so it never appears in a file.

-- @name set_role_with_password_setting
SET ROLE KORVA_USER IDENTIFIED BY {{setting:role_password}}
-- @end

-- @name set_nls_parameters
BEGIN KORVA.SET_NLS_PARAMETERS; END;
-- @end

-- @name set_empresa_default_company
-- @bind empresa=1.0
BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;
-- @end

-- @name set_empresa_unbound_is_refused
-- @expect error:ORA-01008
BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;
-- @end

-- @name fixture_host_writes_language
-- @expect rows=1
INSERT INTO korva.korva_session (NAME, C_VALUE, N_VALUE) VALUES ('*BDE*LANGUAGE', '1', 1)
-- @end

-- @name fixture_host_writes_default_company
-- @expect rows=1
INSERT INTO korva.korva_session (NAME, C_VALUE, N_VALUE) VALUES ('*BDE*DEFAULT COMPANY', '1', 2)
-- @end

-- @name le_parametros_sessao_reads_host_rows
-- @expect rows>=2
select * from korva.korva_session where name like '*BDE*%' order by n_value
-- @end

-- @name le_parametros_sessao_consumes_rows
-- @expect rows>=2
delete korva.korva_session where name like '*BDE*%'
-- @end

-- @name le_parametros_sessao_finds_nothing_after
-- @expect rows=0
select * from korva.korva_session where name like '*BDE*%' order by n_value
-- @end

-- @name le_parametros_sessao_deletes_nothing_when_empty
-- @expect rows=0
delete korva.korva_session where name like '*BDE*%'
-- @end
