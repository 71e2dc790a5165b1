-- KORVA_FIN: financial reference tables used by the returns and DIFAL settings.

-- Title species. CODIGO_ESPECIE is the code users type; SEQUENCIAL_ESPECIE_TITULO is what other
-- tables store. TIPO: 'P' payable, 'R' receivable, 'A' both.
CREATE TABLE KORVA_FIN.ESPECIE_TITULO (
  SEQUENCIAL_ESPECIE_TITULO      NUMBER(10) NOT NULL,
  CODIGO_ESPECIE                 VARCHAR2(5) NOT NULL,
  DESCRICAO                      VARCHAR2(60) NOT NULL,
  TIPO                           VARCHAR2(1),
  ATIVA                          NUMBER(1) DEFAULT 1,
  CONSTRAINT PK_ESPECIE_TITULO PRIMARY KEY (SEQUENCIAL_ESPECIE_TITULO),
  CONSTRAINT UK_ESPECIE_TITULO_CODIGO UNIQUE (CODIGO_ESPECIE)
);

-- Settlement types. TIPO: 'N' normal settlement, 'E' reversal, 'D' discount.
CREATE TABLE KORVA_FIN.TIPO_BAIXA (
  CODIGO_TIPO_BAIXA              NUMBER(6) NOT NULL,
  DESCRICAO                      VARCHAR2(60) NOT NULL,
  TIPO                           VARCHAR2(1),
  ATIVO                          NUMBER(1) DEFAULT 1,
  CONSTRAINT PK_TIPO_BAIXA PRIMARY KEY (CODIGO_TIPO_BAIXA)
);

-- Collection species. TIPO: 'CO' bank collection, 'CA' portfolio, 'CH' post-dated cheque,
-- 'AV' cash.
CREATE TABLE KORVA_FIN.ESPECIE_COBRANCA (
  ID_ESPECIE_COBRANCA            NUMBER(6) NOT NULL,
  DESCRICAO                      VARCHAR2(60) NOT NULL,
  TIPO                           VARCHAR2(2),
  ATIVO                          NUMBER(1) DEFAULT 1,
  CONSTRAINT PK_ESPECIE_COBRANCA PRIMARY KEY (ID_ESPECIE_COBRANCA)
);

-- Currencies and indexes.
CREATE TABLE KORVA_FIN.INDICE (
  CODIGO_INDICE                  NUMBER(4) NOT NULL,
  DESCRICAO                      VARCHAR2(60) NOT NULL,
  SIMBOLO                        VARCHAR2(5),
  MOEDA                          NUMBER(1) DEFAULT 1,
  CONSTRAINT PK_INDICE PRIMARY KEY (CODIGO_INDICE)
);

-- Agents (sales and purchase representatives); each is an entity of KORVA_VEN.ENTIDADE.
CREATE TABLE KORVA_FIN.REPRESENTANTE (
  CODIGO_REPRESENTANTE           NUMBER(6) NOT NULL,
  RAZAO_SOCIAL                   VARCHAR2(100) NOT NULL,
  ID_ENTIDADE                    NUMBER(10),
  PERCENTUAL_COMISSAO            NUMBER(5,2),
  CONSTRAINT PK_REPRESENTANTE PRIMARY KEY (CODIGO_REPRESENTANTE)
);

CREATE INDEX KORVA_FIN.IX_REPRESENTANTE_ENTIDADE ON KORVA_FIN.REPRESENTANTE (ID_ENTIDADE);

-- Occurrences on payable titles. TIPO_MODIFICACAO: 'A' abatement, 'P' due-date extension,
-- 'C' cancellation, 'J' interest.
CREATE TABLE KORVA_FIN.OCORRENCIA_PAGAR (
  ID_OCORRENCIA_PAGAR            NUMBER(6) NOT NULL,
  DESCRICAO                      VARCHAR2(60) NOT NULL,
  TIPO_MODIFICACAO               VARCHAR2(1),
  ATIVO                          NUMBER(1) DEFAULT 1,
  CONSTRAINT PK_OCORRENCIA_PAGAR PRIMARY KEY (ID_OCORRENCIA_PAGAR)
);
