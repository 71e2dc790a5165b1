-- KORVA_GER, KORVA_PCP and KORVA_RH: cost objects and commitments, industrial sectors and
-- block reasons, employees. (KORVA_MAN contributes only routines.)

-- Cost objects (cost centres, projects). TIPO: 'C' cost centre, 'P' project, 'O' other.
CREATE TABLE KORVA_GER.OBJETO_CUSTO (
  CODIGO_OBJETO_CUSTO            NUMBER(10) NOT NULL,
  DESCRICAO                      VARCHAR2(100) NOT NULL,
  CODIGO_EMPRESA                 NUMBER(4),
  TIPO                           VARCHAR2(1),
  ATIVO                          NUMBER(1) DEFAULT 1,
  CONSTRAINT PK_OBJETO_CUSTO PRIMARY KEY (CODIGO_OBJETO_CUSTO)
);

CREATE INDEX KORVA_GER.IX_OBJETO_CUSTO_DESCRICAO ON KORVA_GER.OBJETO_CUSTO (DESCRICAO);

-- Budget commitment codes; an account number that is also a commitment code takes part in
-- budget control.
CREATE TABLE KORVA_GER.EMPENHO (
  CODIGO_EMPENHO                 NUMBER(10) NOT NULL,
  DESCRICAO                      VARCHAR2(100) NOT NULL,
  ATIVO                          NUMBER(1) DEFAULT 1,
  CONSTRAINT PK_EMPENHO PRIMARY KEY (CODIGO_EMPENHO)
);

CREATE TABLE KORVA_PCP.SETOR_INDUSTRIA (
  ID_SETOR_INDUSTRIA             NUMBER(10) NOT NULL,
  CODIGO_SETOR                   NUMBER(6) NOT NULL,
  DESCRICAO                      VARCHAR2(100) NOT NULL,
  ATIVO                          NUMBER(1) DEFAULT 1,
  CONSTRAINT PK_SETOR_INDUSTRIA PRIMARY KEY (ID_SETOR_INDUSTRIA),
  CONSTRAINT UK_SETOR_INDUSTRIA_CODIGO UNIQUE (CODIGO_SETOR)
);

-- Production and reception block reasons. TIPO: 'B' block, 'L' release.
CREATE TABLE KORVA_PCP.MOTIVO_BLOQUEIO (
  ID_MOTIVO_BLOQUEIO             NUMBER(10) NOT NULL,
  CODIGO_MOTIVO_BLOQUEIO         NUMBER(6) NOT NULL,
  DESCRICAO                      VARCHAR2(100) NOT NULL,
  TIPO                           VARCHAR2(1) NOT NULL,
  ATIVO                          NUMBER(1) DEFAULT 1,
  CONSTRAINT PK_MOTIVO_BLOQUEIO PRIMARY KEY (ID_MOTIVO_BLOQUEIO),
  CONSTRAINT UK_MOTIVO_BLOQUEIO_CODIGO UNIQUE (CODIGO_MOTIVO_BLOQUEIO)
);

-- Employees; each is an entity, whose ATIVA says whether the employee is active.
CREATE TABLE KORVA_RH.FUNCIONARIO (
  CODIGO_FUNCIONARIO             NUMBER(8) NOT NULL,
  NOME                           VARCHAR2(100) NOT NULL,
  ID_ENTIDADE                    NUMBER(10),
  CODIGO_EMPRESA                 NUMBER(4),
  CARGO                          VARCHAR2(60),
  DATA_ADMISSAO                  DATE,
  EMAIL                          VARCHAR2(250),
  CONSTRAINT PK_FUNCIONARIO PRIMARY KEY (CODIGO_FUNCIONARIO)
);

CREATE INDEX KORVA_RH.IX_FUNCIONARIO_NOME ON KORVA_RH.FUNCIONARIO (NOME);
CREATE INDEX KORVA_RH.IX_FUNCIONARIO_ENTIDADE ON KORVA_RH.FUNCIONARIO (ID_ENTIDADE);
