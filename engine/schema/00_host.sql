-- Objects of the host database that its stored routines keep: dictionary, job queue, session
-- hand-off, key lists, rights, company permissions and the texts of translated errors.

CREATE TABLE DUAL (DUMMY VARCHAR2(1));
INSERT INTO DUAL (DUMMY) VALUES ('X');

CREATE TABLE SYS.USER$ (
  USER#       NUMBER NOT NULL PRIMARY KEY,
  NAME        VARCHAR2(128) NOT NULL,
  TYPE#       NUMBER NOT NULL,          -- 0 role, 1 user
  PASSWORD    VARCHAR2(200),            -- salted hash, never the password
  CTIME       DATE,
  PTIME       DATE,
  ASTATUS     NUMBER DEFAULT 0
);
CREATE UNIQUE INDEX SYS.I_USER1 ON SYS.USER$ (NAME);

CREATE TABLE SYS.SYSAUTH$ (
  GRANTEE#    NUMBER NOT NULL,
  PRIVILEGE#  NUMBER NOT NULL,
  SEQUENCE#   NUMBER NOT NULL,
  OPTION$     NUMBER
);
CREATE UNIQUE INDEX SYS.I_SYSAUTH1 ON SYS.SYSAUTH$ (GRANTEE#, PRIVILEGE#);

CREATE TABLE DBA_JOBS (
  JOB          NUMBER NOT NULL PRIMARY KEY,
  LOG_USER     VARCHAR2(128),
  PRIV_USER    VARCHAR2(128),
  SCHEMA_USER  VARCHAR2(128),
  LAST_DATE    DATE,
  LAST_SEC     VARCHAR2(8),
  THIS_DATE    DATE,
  THIS_SEC     VARCHAR2(8),
  NEXT_DATE    DATE,
  NEXT_SEC     VARCHAR2(8),
  TOTAL_TIME   NUMBER,
  BROKEN       VARCHAR2(1),
  INTERVAL     VARCHAR2(200),
  FAILURES     NUMBER,
  WHAT         VARCHAR2(4000)
);

CREATE TABLE KORVA.KORVA_SESSION (
  NAME     VARCHAR2(100) NOT NULL,
  C_VALUE  VARCHAR2(4000),
  N_VALUE  NUMBER
);

CREATE TABLE KORVA.CLAUSULA_IN (
  CHAVE     NUMBER NOT NULL,
  NUMERO    NUMBER,
  DATA      DATE,
  CARACTER  VARCHAR2(4000)
);
-- A key list is read by its key and ticked or unticked one number at a time.
CREATE INDEX KORVA.IX_CLAUSULA_IN_CHAVE ON KORVA.CLAUSULA_IN (CHAVE, NUMERO);

-- Rights of a database user in the host's programs (1 = not allowed).
CREATE TABLE KORVA.DIREITO_USUARIO (
  USUARIO    VARCHAR2(128) NOT NULL PRIMARY KEY,
  NO_INSERT  NUMBER(1),
  NO_UPDATE  NUMBER(1),
  NO_DELETE  NUMBER(1)
);

-- Companies a database user may see.
CREATE TABLE KORVA.PERMISSAO_EMPRESA_USUARIO (
  USUARIO         VARCHAR2(128) NOT NULL,
  CODIGO_EMPRESA  NUMBER NOT NULL,
  CONSTRAINT PK_PERMISSAO_EMPRESA_USUARIO PRIMARY KEY (USUARIO, CODIGO_EMPRESA)
);

-- User texts of database errors, by error code ('ORA-00001').
CREATE TABLE KORVA.MENSAGEM_ERRO (
  CODIGO    VARCHAR2(20) NOT NULL PRIMARY KEY,
  MENSAGEM  VARCHAR2(2000) NOT NULL
);

-- Every database carries them, with or without demo data: the screens show these instead of the
-- engine's English text.
INSERT INTO KORVA.MENSAGEM_ERRO (CODIGO, MENSAGEM) VALUES ('ORA-00001', 'Registro já cadastrado. Não é permitido gravar informações duplicadas.');
INSERT INTO KORVA.MENSAGEM_ERRO (CODIGO, MENSAGEM) VALUES ('ORA-00054', 'Registro bloqueado por outro usuário. Tente novamente em instantes.');
INSERT INTO KORVA.MENSAGEM_ERRO (CODIGO, MENSAGEM) VALUES ('ORA-00900', 'Instrução SQL inválida.');
INSERT INTO KORVA.MENSAGEM_ERRO (CODIGO, MENSAGEM) VALUES ('ORA-00904', 'Campo inexistente na instrução enviada ao banco de dados.');
INSERT INTO KORVA.MENSAGEM_ERRO (CODIGO, MENSAGEM) VALUES ('ORA-00933', 'Instrução SQL encerrada de forma incorreta.');
INSERT INTO KORVA.MENSAGEM_ERRO (CODIGO, MENSAGEM) VALUES ('ORA-00942', 'Tabela ou visão não encontrada no banco de dados.');
INSERT INTO KORVA.MENSAGEM_ERRO (CODIGO, MENSAGEM) VALUES ('ORA-01008', 'Nem todos os parâmetros da instrução foram informados.');
INSERT INTO KORVA.MENSAGEM_ERRO (CODIGO, MENSAGEM) VALUES ('ORA-01013', 'Operação cancelada pelo usuário.');
INSERT INTO KORVA.MENSAGEM_ERRO (CODIGO, MENSAGEM) VALUES ('ORA-01017', 'Usuário ou senha inválidos. Acesso negado.');
INSERT INTO KORVA.MENSAGEM_ERRO (CODIGO, MENSAGEM) VALUES ('ORA-01031', 'Privilégios insuficientes para executar a operação.');
INSERT INTO KORVA.MENSAGEM_ERRO (CODIGO, MENSAGEM) VALUES ('ORA-01119', 'Não foi possível criar o arquivo do banco de dados. Verifique se a pasta existe e se há permissão de gravação.');
INSERT INTO KORVA.MENSAGEM_ERRO (CODIGO, MENSAGEM) VALUES ('ORA-01157', 'Não foi possível abrir o arquivo do banco de dados. Verifique se ele existe e se há permissão de acesso.');
INSERT INTO KORVA.MENSAGEM_ERRO (CODIGO, MENSAGEM) VALUES ('ORA-01237', 'Espaço em disco esgotado. Não foi possível gravar as informações no banco de dados.');
INSERT INTO KORVA.MENSAGEM_ERRO (CODIGO, MENSAGEM) VALUES ('ORA-01400', 'Campo obrigatório não informado.');
INSERT INTO KORVA.MENSAGEM_ERRO (CODIGO, MENSAGEM) VALUES ('ORA-01403', 'Nenhum registro encontrado.');
INSERT INTO KORVA.MENSAGEM_ERRO (CODIGO, MENSAGEM) VALUES ('ORA-01438', 'Valor informado maior que a precisão permitida para o campo.');
INSERT INTO KORVA.MENSAGEM_ERRO (CODIGO, MENSAGEM) VALUES ('ORA-01476', 'Divisão por zero.');
INSERT INTO KORVA.MENSAGEM_ERRO (CODIGO, MENSAGEM) VALUES ('ORA-01578', 'O arquivo do banco de dados está danificado. Procure o suporte.');
INSERT INTO KORVA.MENSAGEM_ERRO (CODIGO, MENSAGEM) VALUES ('ORA-01722', 'Número inválido.');
INSERT INTO KORVA.MENSAGEM_ERRO (CODIGO, MENSAGEM) VALUES ('ORA-02289', 'Sequência não encontrada no banco de dados.');
INSERT INTO KORVA.MENSAGEM_ERRO (CODIGO, MENSAGEM) VALUES ('ORA-02291', 'Registro relacionado não encontrado.');
INSERT INTO KORVA.MENSAGEM_ERRO (CODIGO, MENSAGEM) VALUES ('ORA-02292', 'O registro não pode ser excluído, pois possui registros dependentes.');
INSERT INTO KORVA.MENSAGEM_ERRO (CODIGO, MENSAGEM) VALUES ('ORA-03114', 'Sem conexão com o banco de dados. Conecte-se novamente.');
INSERT INTO KORVA.MENSAGEM_ERRO (CODIGO, MENSAGEM) VALUES ('ORA-04030', 'Memória insuficiente para concluir a operação.');
INSERT INTO KORVA.MENSAGEM_ERRO (CODIGO, MENSAGEM) VALUES ('ORA-12899', 'Valor informado maior que o tamanho permitido para o campo.');
INSERT INTO KORVA.MENSAGEM_ERRO (CODIGO, MENSAGEM) VALUES ('ORA-16000', 'O banco de dados está aberto somente para leitura. Não é possível gravar informações.');
INSERT INTO KORVA.MENSAGEM_ERRO (CODIGO, MENSAGEM) VALUES ('ORA-27072', 'Erro de leitura ou gravação no arquivo do banco de dados. Procure o suporte.');
