-- KORVA_FIS: companies, branches, the chart of accounts and the accounting inconsistencies.

CREATE TABLE KORVA_FIS.EMPRESA (
  CODIGO_EMPRESA                 NUMBER(4) NOT NULL,
  RAZAO_SOCIAL                   VARCHAR2(100) NOT NULL,
  NOME_FANTASIA                  VARCHAR2(60),
  CNPJ                           VARCHAR2(18),
  INSCRICAO_ESTADUAL             VARCHAR2(20),
  ENDERECO                       VARCHAR2(100),
  BAIRRO                         VARCHAR2(60),
  CIDADE                         VARCHAR2(60),
  UF                             VARCHAR2(2),
  CEP                            VARCHAR2(9),
  TELEFONE                       VARCHAR2(20),
  EMAIL                          VARCHAR2(250),
  ATIVA                          NUMBER(1) DEFAULT 1,
  LOGOTIPO                       BLOB,
  CONSTRAINT PK_EMPRESA PRIMARY KEY (CODIGO_EMPRESA)
);

CREATE INDEX KORVA_FIS.IX_EMPRESA_RAZAO_SOCIAL ON KORVA_FIS.EMPRESA (RAZAO_SOCIAL);

-- A branch company (CODIGO_EMPRESA_FILIAL) uses the chart of accounts of its head office
-- (CODIGO_EMPRESA).
CREATE TABLE KORVA_FIS.FILIAL (
  CODIGO_EMPRESA                 NUMBER(4) NOT NULL,
  CODIGO_EMPRESA_FILIAL          NUMBER(4) NOT NULL,
  DESCRICAO                      VARCHAR2(100),
  CONSTRAINT PK_FILIAL PRIMARY KEY (CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL)
);

CREATE INDEX KORVA_FIS.IX_FILIAL_FILIAL ON KORVA_FIS.FILIAL (CODIGO_EMPRESA_FILIAL);

-- TIPO: 'S' synthetic (has children), 'A' analytic. CONTA is the short account number that
-- users type; CLASSIFICACAO the dotted position in the chart.
CREATE TABLE KORVA_FIS.CONTA_CONTABIL (
  CODIGO_CONTA_CONTABIL          NUMBER(10) NOT NULL,
  CODIGO_EMPRESA                 NUMBER(4) NOT NULL,
  CONTA                          NUMBER(10) NOT NULL,
  CLASSIFICACAO                  VARCHAR2(30) NOT NULL,
  DESCRICAO                      VARCHAR2(100) NOT NULL,
  CODIGO_CONTA_CONTABIL_PAI      NUMBER(10),
  TIPO                           VARCHAR2(1),
  NATUREZA                       VARCHAR2(1),
  ATIVA                          NUMBER(1) DEFAULT 1,
  VISIVEL_FINANCEIRO             NUMBER(1) DEFAULT 1,
  POSSUI_CENTRO_CUSTO            NUMBER(1) DEFAULT 0,
  CONSTRAINT PK_CONTA_CONTABIL PRIMARY KEY (CODIGO_CONTA_CONTABIL),
  CONSTRAINT UK_CONTA_CONTABIL_CONTA UNIQUE (CODIGO_EMPRESA, CONTA)
);

CREATE INDEX KORVA_FIS.IX_CONTA_CONTABIL_PAI ON KORVA_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL_PAI);
CREATE INDEX KORVA_FIS.IX_CONTA_CONTABIL_CONTA ON KORVA_FIS.CONTA_CONTABIL (CONTA);

-- Cost objects allowed on an account (checked when the chart of accounts is unified).
CREATE TABLE KORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO (
  CODIGO_CONTA_CONTABIL          NUMBER(10) NOT NULL,
  CODIGO_OBJETO_CUSTO            NUMBER(10) NOT NULL,
  CONSTRAINT PK_CONTA_CONTABIL_OBJETO_CUSTO PRIMARY KEY (CODIGO_CONTA_CONTABIL, CODIGO_OBJETO_CUSTO)
);

-- Domain values of the electric-energy invoice (SPED codes), read through the views below.
CREATE TABLE KORVA_FIS.DOMINIO_ENERGIA_ELETRICA (
  DOMINIO                        VARCHAR2(30) NOT NULL,
  CODIGO                         NUMBER(4) NOT NULL,
  DESCRICAO                      VARCHAR2(100) NOT NULL,
  CONSTRAINT PK_DOMINIO_ENERGIA_ELETRICA PRIMARY KEY (DOMINIO, CODIGO)
);

CREATE VIEW KORVA_FIS.V_TIPO_LIGACAO AS
SELECT D.CODIGO, D.DESCRICAO
  FROM KORVA_FIS.DOMINIO_ENERGIA_ELETRICA D
 WHERE D.DOMINIO = 'TIPO_LIGACAO';

CREATE VIEW KORVA_FIS.V_GRUPO_TENSAO AS
SELECT D.CODIGO, D.DESCRICAO
  FROM KORVA_FIS.DOMINIO_ENERGIA_ELETRICA D
 WHERE D.DOMINIO = 'GRUPO_TENSAO';

-- Inconsistencies found by the accounting integration. The pending table holds those of the
-- current session until grava_inconsistencia copies them here, so both keep the same columns.
CREATE TABLE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO (
  CODIGO_EMPRESA                 NUMBER(4),
  DATA                           DATE,
  CHAVE                          NUMBER(12),
  ESPECIE                        VARCHAR2(60),
  DOCUMENTO                      VARCHAR2(60),
  DESCRICAO_ERRO                 VARCHAR2(4000)
);

CREATE INDEX KORVA_FIS.IX_INCONSISTENCIA_DATA ON KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO (DATA, ESPECIE);

CREATE TABLE KORVA_FIS.INCONSISTENCIA_PENDENTE (
  CODIGO_EMPRESA                 NUMBER(4),
  DATA                           DATE,
  CHAVE                          NUMBER(12),
  ESPECIE                        VARCHAR2(60),
  DOCUMENTO                      VARCHAR2(60),
  DESCRICAO_ERRO                 VARCHAR2(4000)
);
