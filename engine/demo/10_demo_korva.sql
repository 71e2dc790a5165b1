-- Demo data: system configuration, notification processes and their message templates,
-- error translations, user rights and company permissions of the demo user KORVA, and the
-- scheduled jobs that the demo parameter rows refer to.

INSERT INTO KORVA.CONFIG_KORVA (ID_CONFIG_KORVA, NOME_SISTEMA, VERSAO_SISTEMA, PLANO_CONTAS_UNIFICADO, ATIVA_CAD_PRODUTO_SUPRIMENTO, CODIGO_INDICE_PADRAO, CASAS_DECIMAIS_QUANTIDADE, CASAS_DECIMAIS_VALOR, SERVIDOR_SMTP, PORTA_SMTP, EMAIL_REMETENTE, DIRETORIO_ANEXOS, FAIXA_NUMERICA_ATIVAR, FAIXA_NUMERICA_PRODUTO_INI, FAIXA_NUMERICA_PRODUTO_FIM, FAIXA_NUMERICA_SUPRIMENTO_INI, FAIXA_NUMERICA_SUPRIMENTO_FIM, FAIXA_NUMERICA_SERVICO_INI, FAIXA_NUMERICA_SERVICO_FIM, FAIXA_NUMERICA_USUARIO, FAIXA_NUMERICA_DATA_ATIVACAO) VALUES (1, 'Korva ERP', '2026.1.0', 1, 1, 1, 3, 2, 'smtp.korva.com.br', 587, 'nao-responda@korva.com.br', '/srv/korva/anexos', 1, 500000, 799999, 1, 499999, 800000, 999999, 'KORVA', TO_DATE('12/01/2026 08:15:00','DD/MM/YYYY HH24:MI:SS'));

INSERT INTO KORVA.PROCESSO_NOTIFICACAO (ID_PROCESSO_NOTIFICACAO, DESCRICAO, ATIVO) VALUES (1, 'Vendas - Pedidos e Faturamento', 1);
INSERT INTO KORVA.PROCESSO_NOTIFICACAO (ID_PROCESSO_NOTIFICACAO, DESCRICAO, ATIVO) VALUES (2, 'Suprimentos - Compras', 1);
INSERT INTO KORVA.PROCESSO_NOTIFICACAO (ID_PROCESSO_NOTIFICACAO, DESCRICAO, ATIVO) VALUES (3, 'Financeiro - Cobrança', 1);
INSERT INTO KORVA.PROCESSO_NOTIFICACAO (ID_PROCESSO_NOTIFICACAO, DESCRICAO, ATIVO) VALUES (4, 'Recursos Humanos', 1);
INSERT INTO KORVA.PROCESSO_NOTIFICACAO (ID_PROCESSO_NOTIFICACAO, DESCRICAO, ATIVO) VALUES (5, 'Manutenção Industrial', 1);
INSERT INTO KORVA.PROCESSO_NOTIFICACAO (ID_PROCESSO_NOTIFICACAO, DESCRICAO, ATIVO) VALUES (6, 'Logística - Expedição (descontinuado)', 0);

INSERT INTO KORVA.AUTO_TEXTO (ID_AUTO_TEXTO, ID_PROCESSO_NOTIFICACAO, NOME, ASSUNTO, TEXTO, ATIVO, DATA_CADASTRO) VALUES (1, 1, 'Confirmação de Pedido de Venda', 'Confirmação do Pedido <numero_pedido>', 'Prezado Cliente,

Confirmamos o recebimento do pedido <numero_pedido>.

Atenciosamente,
<razao_social_empresa>', 1, TO_DATE('05/01/2026','DD/MM/YYYY'));
INSERT INTO KORVA.AUTO_TEXTO (ID_AUTO_TEXTO, ID_PROCESSO_NOTIFICACAO, NOME, ASSUNTO, TEXTO, ATIVO, DATA_CADASTRO) VALUES (2, 1, 'Aviso de Faturamento', 'Nota Fiscal <numero_nota> emitida', 'Prezado Cliente,

Informamos que a nota fiscal <numero_nota> foi emitida.
', 1, TO_DATE('05/01/2026','DD/MM/YYYY'));
INSERT INTO KORVA.AUTO_TEXTO (ID_AUTO_TEXTO, ID_PROCESSO_NOTIFICACAO, NOME, ASSUNTO, TEXTO, ATIVO, DATA_CADASTRO) VALUES (3, 3, 'Lembrete de Vencimento', 'Título <numero_titulo> vence em <data_vencimento>', 'Prezado Cliente,

Lembramos que o título <numero_titulo> vence em <data_vencimento>.
', 1, TO_DATE('05/01/2026','DD/MM/YYYY'));
INSERT INTO KORVA.AUTO_TEXTO (ID_AUTO_TEXTO, ID_PROCESSO_NOTIFICACAO, NOME, ASSUNTO, TEXTO, ATIVO, DATA_CADASTRO) VALUES (4, 3, 'Aviso de Título em Atraso', 'Título <numero_titulo> em atraso', 'Prezado Cliente,

Não identificamos o pagamento do título <numero_titulo>.
', 1, TO_DATE('05/01/2026','DD/MM/YYYY'));
INSERT INTO KORVA.AUTO_TEXTO (ID_AUTO_TEXTO, ID_PROCESSO_NOTIFICACAO, NOME, ASSUNTO, TEXTO, ATIVO, DATA_CADASTRO) VALUES (5, 4, 'Aniversariantes do Mês', 'Feliz aniversário!', 'Prezado(a) <nome_funcionario>,

A empresa deseja um feliz aniversário!
', 1, TO_DATE('05/01/2026','DD/MM/YYYY'));
INSERT INTO KORVA.AUTO_TEXTO (ID_AUTO_TEXTO, ID_PROCESSO_NOTIFICACAO, NOME, ASSUNTO, TEXTO, ATIVO, DATA_CADASTRO) VALUES (6, 5, 'Ordem de Serviço Preventiva Gerada', 'OS <numero_os> gerada', 'A ordem de serviço preventiva <numero_os> foi gerada para o equipamento <equipamento>.
', 1, TO_DATE('05/01/2026','DD/MM/YYYY'));
INSERT INTO KORVA.AUTO_TEXTO (ID_AUTO_TEXTO, ID_PROCESSO_NOTIFICACAO, NOME, ASSUNTO, TEXTO, ATIVO, DATA_CADASTRO) VALUES (10, 2, 'Pedido de Cotação por E-mail', 'Pedido de Cotação - Processo <numero_processo>', 'Prezado Fornecedor,

Segue em anexo o pedido de cotação do processo de compra <numero_processo>.

Atenciosamente,
<nome_comprador>', 1, TO_DATE('05/01/2026','DD/MM/YYYY'));
INSERT INTO KORVA.AUTO_TEXTO (ID_AUTO_TEXTO, ID_PROCESSO_NOTIFICACAO, NOME, ASSUNTO, TEXTO, ATIVO, DATA_CADASTRO) VALUES (11, 2, 'Convite para Cotação WEB', 'Convite de Cotação - Processo <numero_processo>', 'Prezado Fornecedor,

Você foi convidado a participar da cotação <numero_processo>.
Acesse: <link_cotacao>
', 1, TO_DATE('05/01/2026','DD/MM/YYYY'));
INSERT INTO KORVA.AUTO_TEXTO (ID_AUTO_TEXTO, ID_PROCESSO_NOTIFICACAO, NOME, ASSUNTO, TEXTO, ATIVO, DATA_CADASTRO) VALUES (12, 2, 'Envio de Ordem de Compra', 'Ordem de Compra <numero_ordem_compra>', 'Prezado Fornecedor,

Segue em anexo a ordem de compra <numero_ordem_compra>.
', 1, TO_DATE('05/01/2026','DD/MM/YYYY'));
INSERT INTO KORVA.AUTO_TEXTO (ID_AUTO_TEXTO, ID_PROCESSO_NOTIFICACAO, NOME, ASSUNTO, TEXTO, ATIVO, DATA_CADASTRO) VALUES (13, 2, 'Follow-Up de Entrega', 'Pendências de Entrega - Ordem de Compra <numero_ordem_compra>', 'Prezado Fornecedor,

Solicitamos posição da entrega dos itens pendentes da ordem de compra <numero_ordem_compra>.
', 1, TO_DATE('05/01/2026','DD/MM/YYYY'));
INSERT INTO KORVA.AUTO_TEXTO (ID_AUTO_TEXTO, ID_PROCESSO_NOTIFICACAO, NOME, ASSUNTO, TEXTO, ATIVO, DATA_CADASTRO) VALUES (14, 2, 'Aviso de Prazo de Entrega', 'Prazo de entrega da Ordem de Compra <numero_ordem_compra>', 'Prezado Fornecedor,

O prazo de entrega da ordem de compra <numero_ordem_compra> está próximo do vencimento.
', 1, TO_DATE('05/01/2026','DD/MM/YYYY'));
INSERT INTO KORVA.AUTO_TEXTO (ID_AUTO_TEXTO, ID_PROCESSO_NOTIFICACAO, NOME, ASSUNTO, TEXTO, ATIVO, DATA_CADASTRO) VALUES (15, 2, 'Solicitação de Compra Aprovada', 'Solicitação <numero_solicitacao> aprovada', 'Sua solicitação de compra <numero_solicitacao> foi aprovada.
', 1, TO_DATE('05/01/2026','DD/MM/YYYY'));
INSERT INTO KORVA.AUTO_TEXTO (ID_AUTO_TEXTO, ID_PROCESSO_NOTIFICACAO, NOME, ASSUNTO, TEXTO, ATIVO, DATA_CADASTRO) VALUES (16, 2, 'Solicitação de Compra Reprovada', 'Solicitação <numero_solicitacao> reprovada', 'Sua solicitação de compra <numero_solicitacao> foi reprovada.
Motivo: <motivo>
', 1, TO_DATE('05/01/2026','DD/MM/YYYY'));
INSERT INTO KORVA.AUTO_TEXTO (ID_AUTO_TEXTO, ID_PROCESSO_NOTIFICACAO, NOME, ASSUNTO, TEXTO, ATIVO, DATA_CADASTRO) VALUES (17, 2, 'Processo de Compra Liberado para Aprovação', 'Processo <numero_processo> aguardando aprovação', 'O processo de compra <numero_processo> foi liberado para aprovação.
', 1, TO_DATE('05/01/2026','DD/MM/YYYY'));
INSERT INTO KORVA.AUTO_TEXTO (ID_AUTO_TEXTO, ID_PROCESSO_NOTIFICACAO, NOME, ASSUNTO, TEXTO, ATIVO, DATA_CADASTRO) VALUES (18, 2, 'Ordem de Compra Aprovada', 'Ordem de Compra <numero_ordem_compra> aprovada', 'A ordem de compra <numero_ordem_compra> foi aprovada.
', 1, TO_DATE('05/01/2026','DD/MM/YYYY'));
INSERT INTO KORVA.AUTO_TEXTO (ID_AUTO_TEXTO, ID_PROCESSO_NOTIFICACAO, NOME, ASSUNTO, TEXTO, ATIVO, DATA_CADASTRO) VALUES (19, 2, 'Ordem de Compra Reprovada', 'Ordem de Compra <numero_ordem_compra> reprovada', 'A ordem de compra <numero_ordem_compra> foi reprovada.
Motivo: <motivo>
', 1, TO_DATE('05/01/2026','DD/MM/YYYY'));
INSERT INTO KORVA.AUTO_TEXTO (ID_AUTO_TEXTO, ID_PROCESSO_NOTIFICACAO, NOME, ASSUNTO, TEXTO, ATIVO, DATA_CADASTRO) VALUES (20, 2, 'Nota de Entrada Fechada', 'Nota de entrada <numero_nota> fechada', 'A nota de entrada <numero_nota> do fornecedor <fornecedor> foi fechada.
', 1, TO_DATE('05/01/2026','DD/MM/YYYY'));
INSERT INTO KORVA.AUTO_TEXTO (ID_AUTO_TEXTO, ID_PROCESSO_NOTIFICACAO, NOME, ASSUNTO, TEXTO, ATIVO, DATA_CADASTRO) VALUES (21, 2, 'Monitoramento do Processo de Compras', 'Monitoramento de Compras - Pendências', 'Seguem as solicitações, processos e requisições que ultrapassaram o prazo definido.
', 1, TO_DATE('05/01/2026','DD/MM/YYYY'));
INSERT INTO KORVA.AUTO_TEXTO (ID_AUTO_TEXTO, ID_PROCESSO_NOTIFICACAO, NOME, ASSUNTO, TEXTO, ATIVO, DATA_CADASTRO) VALUES (22, 2, 'Cotação WEB (modelo antigo)', 'Cotação <numero_processo>', 'Modelo antigo, mantido para consulta.
', 0, TO_DATE('05/01/2026','DD/MM/YYYY'));

-- The demo user may do everything; CONSULTA only reads.
INSERT INTO KORVA.DIREITO_USUARIO (USUARIO, NO_INSERT, NO_UPDATE, NO_DELETE) VALUES ('KORVA', 0, 0, 0);
INSERT INTO KORVA.DIREITO_USUARIO (USUARIO, NO_INSERT, NO_UPDATE, NO_DELETE) VALUES ('CONSULTA', 1, 1, 1);

-- KORVA sees every company but Transportes Rodosul (5).
INSERT INTO KORVA.PERMISSAO_EMPRESA_USUARIO (USUARIO, CODIGO_EMPRESA) VALUES ('KORVA', 1);
INSERT INTO KORVA.PERMISSAO_EMPRESA_USUARIO (USUARIO, CODIGO_EMPRESA) VALUES ('KORVA', 2);
INSERT INTO KORVA.PERMISSAO_EMPRESA_USUARIO (USUARIO, CODIGO_EMPRESA) VALUES ('KORVA', 3);
INSERT INTO KORVA.PERMISSAO_EMPRESA_USUARIO (USUARIO, CODIGO_EMPRESA) VALUES ('KORVA', 4);
INSERT INTO KORVA.PERMISSAO_EMPRESA_USUARIO (USUARIO, CODIGO_EMPRESA) VALUES ('CONSULTA', 1);
INSERT INTO KORVA.PERMISSAO_EMPRESA_USUARIO (USUARIO, CODIGO_EMPRESA) VALUES ('CONSULTA', 2);

-- Jobs: delivery-term notification of company 1 (101), the shared preventive reservation (102),
-- purchase monitoring (200000) and two jobs of other modules.
INSERT INTO DBA_JOBS (JOB, LOG_USER, PRIV_USER, SCHEMA_USER, LAST_DATE, THIS_DATE, NEXT_DATE, TOTAL_TIME, BROKEN, INTERVAL, FAILURES, WHAT) VALUES (41, 'KORVA', 'KORVA', 'KORVA', TRUNC(SYSDATE) + 2/24, NULL, TRUNC(SYSDATE) + 1 + 2/24, 12, 'N', 'trunc(SYSDATE) + 1 + 2/24', 0, 'begin korva_fin.pkg_cobranca.atualiza_juros_titulos; commit; end;');
INSERT INTO DBA_JOBS (JOB, LOG_USER, PRIV_USER, SCHEMA_USER, LAST_DATE, THIS_DATE, NEXT_DATE, TOTAL_TIME, BROKEN, INTERVAL, FAILURES, WHAT) VALUES (42, 'KORVA', 'KORVA', 'KORVA', TRUNC(SYSDATE) - 3 + 23/24, NULL, TRUNC(SYSDATE) - 2 + 23/24, 4, 'Y', 'trunc(SYSDATE) + 1 + 23/24', 16, 'begin korva_ven.pkg_exportacao.exporta_pedidos_edi; commit; end;');
INSERT INTO DBA_JOBS (JOB, LOG_USER, PRIV_USER, SCHEMA_USER, LAST_DATE, THIS_DATE, NEXT_DATE, TOTAL_TIME, BROKEN, INTERVAL, FAILURES, WHAT) VALUES (101, 'KORVA', 'KORVA', 'KORVA', TRUNC(SYSDATE) + 7/24, NULL, TRUNC(SYSDATE) + 1 + 7/24, 3, 'N', ' sysdate + 1', 0, ' begin   korva.set_nls_parameters;     korva_mat.pkg_ordem_compra.notificar_prazo_oc(1);    COMMIT;        end;             ');
INSERT INTO DBA_JOBS (JOB, LOG_USER, PRIV_USER, SCHEMA_USER, LAST_DATE, THIS_DATE, NEXT_DATE, TOTAL_TIME, BROKEN, INTERVAL, FAILURES, WHAT) VALUES (102, 'KORVA', 'KORVA', 'KORVA', TRUNC(SYSDATE) + 0.2708333333, NULL, TRUNC(SYSDATE) + 1 + 0.2708333333, 25, 'N', 'trunc(SYSDATE) + 1 +  0.2708333333', 0, ' begin      KORVA_MAN.PKG_PREVENTIVA_EQUIPAMENTO.GERA_REQUISICAO_RESERVADO;     COMMIT;        end;             ');
INSERT INTO DBA_JOBS (JOB, LOG_USER, PRIV_USER, SCHEMA_USER, LAST_DATE, THIS_DATE, NEXT_DATE, TOTAL_TIME, BROKEN, INTERVAL, FAILURES, WHAT) VALUES (200000, 'KORVA', 'KORVA', 'KORVA', TRUNC(SYSDATE) + 8/24, NULL, TRUNC(SYSDATE) + 9/24, 2, 'N', 'sysdate + 1/24', 0, 'begin korva_mat.pkg_monitoramento_compras.monitorar; commit; end;');
