/*
 * Builds the caption tables of five screens of the supplies parameters: the list, the detail form,
 * the change history, the choice of company to compare and the comparison itself. Each public
 * function passes a literal list of rows to one shared helper, which decodes the UTF-8 texts and
 * returns them as a vector of TsiLang translations in the order written. A row ties an interface
 * object to its Portuguese, Spanish and English text. The functions take no input, share no state
 * and can be called in any order. Object names repeat from screen to screen, so a table has
 * meaning only together with its own screen.
 */
#include "parametros_traducoes.h"

#include <initializer_list>

namespace parametros {

namespace {

// One source row, held as plain pointers so that the tables can be written as nested braces. It
// owns nothing: the pointers refer to string literals, which live as long as the program. Being an
// aggregate, it is filled by position, and a row with too few strings still compiles, leaving the
// last pointers null. A comma lost between two literals has that effect, because the compiler
// joins them: "&Nuevo" "&New" would become one Spanish text and the English one would be null.
struct Linha {
    // The key, in one of three shapes. A plain name such as "B_Novo" stands for the object itself.
    // A name after the dot, as in "DBGrid1.RAZAO_SOCIAL", picks a column of a grid. A number after
    // the dot, as in "rdgPercentual.1", picks an entry by position, counted from 0. The key alone
    // need not be unique within a table: "B_Altera" has two rows in the list's table. A key that
    // is misspelt here still compiles, since it is only text.
    const char *objeto;
    // The Portuguese caption, which is also what tells two rows of the same object apart:
    // "B_Altera" appears once with "&Altera" and once with "&Visualiza". Keep it identical to the
    // text used on the screen, down to the ampersand, accents and blanks.
    const char *portugues;
    // The Spanish caption. It is written out even where it equals the Portuguese one, as with
    // "&Filtro", so that the English text stays in fourth place.
    const char *espanhol;
    // The English caption, last in the row and therefore the first to end up null when a string is
    // missing.
    const char *ingles;
};

// Turns the rows of one screen into owned translations, one for one: nothing is sorted, merged or
// checked, so a repeated object stays as two entries and an empty list gives an empty vector. The
// five public functions all go through here, which keeps the decoding and the order of the
// languages in a single place. The vector is built anew on each call, so a caller that needs many
// lookups does better to keep the result than to ask again. The unnamed namespace keeps both the
// helper and its row type private to this source file.
std::vector<TsiLang::Traducao> tabela(std::initializer_list<Linha> linhas)
{
    // The result holds QString values that own their characters, so it stays valid after the
    // temporary row list is destroyed at the end of the caller's return statement.
    std::vector<TsiLang::Traducao> traducoes;
    // The final size is known beforehand, since each row gives exactly one entry: the 21 rows of
    // the list screen need a single allocation. This only saves regrowth; the result would be the
    // same without it.
    traducoes.reserve(linhas.size());
    // Read by reference and in written order, so the two "B_Altera" rows come out with "&Altera"
    // ahead of "&Visualiza".
    for (const Linha &l : linhas) {
        // The order is object, Portuguese, Spanish, English. All four values are QStrings, so
        // swapping two of them would still compile and merely show the wrong language. fromUtf8 is
        // needed for the accented letters: "Parâmetros" is 11 bytes in UTF-8 but 10 characters in
        // the QString, because "â" takes two bytes. The source must therefore be saved and
        // compiled as UTF-8. Blanks and ampersands pass through untouched, and a null pointer
        // would become a null QString instead of failing.
        traducoes.push_back({QString::fromUtf8(l.objeto), QString::fromUtf8(l.portugues),
                             QString::fromUtf8(l.espanhol), QString::fromUtf8(l.ingles)});
    }
    // Returned by value: the local vector is moved or built in place, so the strings are not
    // copied again and the caller owns the whole table.
    return traducoes;
}

}  // namespace

// Captions of the list screen: its title, the toolbar, the menu items and the two headings of the
// company grid. The 21 rows cover 20 objects, as the edit button has two captions. To add a
// caption for another state of an object, add a second row with the same name and the other
// Portuguese text, as "B_Altera" does for users who may only view. The headings are keyed by the
// column names CODIGO_EMPRESA and RAZAO_SOCIAL, so a renamed column needs its row changed too.
std::vector<TsiLang::Traducao> TraducoesLista()
{
    return tabela({
        {"F_Parametros_Materiais", "Parâmetros do Módulo Suprimentos", "Parámetros del Módulo Suministros",
         "Supplies Module Parameters"},
        {"B_Novo", "&Novo", "&Nuevo", "&New"},
        // Users without the update right see "&Visualiza" on the same button.
        {"B_Altera", "&Altera", "&Modifica", "&Edit"},
        {"B_Altera", "&Visualiza", "&Consulta", "&View"},
        {"B_Exclui", "&Exclui", "&Borra", "&Delete"},
        {"B_Filtro", "&Filtro", "&Filtro", "&Filter"},
        {"B_Print", "&Imprime", "&Imprime", "&Print"},
        {"B_Copia", "&Copiar", "&Copiar", "&Copy"},
        {"B_Exporta", "E&xportar", "E&xportar", "Exp&ort"},
        {"B_Importa", "I&mportar", "I&mportar", "I&mport"},
        {"B_Compara", "C&omparar", "C&omparar", "Compa&re"},
        {"B_Sair", "&Sair", "&Salir", "E&xit"},
        {"Novo1", "&Novo", "&Nuevo", "&New"},
        {"Altera1", "&Altera", "&Modifica", "&Edit"},
        {"Exclui1", "&Exclui", "&Borra", "&Delete"},
        {"Filtro1", "&Filtro", "&Filtro", "&Filter"},
        {"Imprime1", "&Imprime", "&Imprime", "&Print"},
        {"Sair1", "&Sair", "&Salir", "E&xit"},
        {"Permisses1", "Permissões", "Permisos", "Permissions"},
        {"DBGrid1.CODIGO_EMPRESA", "Empresa", "Empresa", "Company"},
        {"DBGrid1.RAZAO_SOCIAL", "Razão Social", "Razón Social", "Company Name"},
    });
}

// Captions of the detail form, by far the longest table, grouped under the tab where the objects
// stand so that a setting can be found from the screen. The grouping is for the reader only: the
// helper returns one flat vector without any trace of the tabs. An object needs its own row even
// when its text is shared, which is why "Auto Texto" is written twelve times under twelve names.
// Object names are kept as they are spelt, such as "DBRdG_FormatoConticaoPagamento" or
// "DBCheckBoxnotificanotaenrrada", because correcting the spelling here alone would make a
// different key.
std::vector<TsiLang::Traducao> TraducoesDetalhe()
{
    // Numbered keys depend on position. In "cxDBRadioGroup1", 0 is the issue date, 1 the approval
    // date and 2 the sending date, so reordering the choices on the form without renumbering these
    // rows would put captions on the wrong ones. "RdG_FatorGeradorVencimento" has a row for its
    // own title besides rows 0 and 1. "grdMateriaisBRC" mixes both forms: 0 to 2 are family, group
    // and product line, and six named columns give a code and a description for each. Some
    // captions are halves of one phrase, such as "Cancel Pending Requisitions after" and "days",
    // and must be translated together.
    return tabela({
        // Frame: title, toolbar, the menu items the base leaves alone, company, tabs.
        {"F_Parametros_Materiais_Detalhe", "Detalhes de Parâmetros do Módulo Suprimentos",
         "Detalles de Parámetros del Módulo Suministros", "Supplies Module Parameters - Details"},
        {"B_Novo", "&Novo", "&Nuevo", "&New"},
        {"B_Grava", "&Grava", "&Graba", "&Save"},
        {"B_Historico", "&Histórico", "&Historial", "&History"},
        {"B_Sair", "&Sair", "&Salir", "E&xit"},
        {"Grava1", "&Grava", "&Graba", "&Save"},
        {"Modifica1", "&Modifica", "&Modifica", "&Modify"},
        {"lblEmpresa", "Empresa", "Empresa", "Company"},
        {"edtLocalizaConfiguracao", "Localizar configuração", "Buscar configuración", "Find a setting"},
        {"tsGeral", "Geral", "General", "General"},
        {"tsTipoMovimentacao", "Tipo Movimentação Estoque", "Tipo Movimiento Stock", "Stock Movement Types"},
        {"tsCustoMedio", "Custo Médio", "Costo Promedio", "Average Cost"},
        {"tsAlcada", "Alçada", "Límites Aprobación", "Approval Limits"},
        {"tsRequisicoes", "Requisições", "Requisiciones", "Requisitions"},
        {"tsNotaEnergia", "Nota Energia Elétrica", "Factura Energía Eléctrica", "Electricity Invoice"},
        {"tsNormativaBRC", "Normativa BRC", "Normativa BRC", "BRC Standard"},
        {"Compra", "Compras", "Compras", "Purchasing"},
        {"tsDevolucao", "Devolução", "Devolución", "Returns"},

        // "Geral"
        {"lblPortaImpressao", "Porta Impressão Etiquetas", "Puerto Impresión Etiquetas", "Label Printer Port"},
        {"lblLayoutEtiqueta", "Layout Etiqueta Material", "Diseño Etiqueta Material", "Material Label Layout"},
        {"lblPeriodoConsumo", "Período Consumo Compra", "Período Consumo Compra", "Purchase Consumption Period"},
        {"lblComplementoTitulo", "Complemento Título", "Complemento Título", "Bill Complement"},
        {"lblEspecieTitulo", "Espécie Título", "Especie Título", "Bill Type"},
        {"DBCheckBox1", "Imprime Etiqueta Código de Barras", "Imprime Etiqueta Código de Barras", "Print Barcode Label"},
        {"DBCheckBox2", "Isenta IPI", "Exento de IPI", "IPI Exempt"},
        {"DBCheckBox7", "Utiliza Devolução  Funcionário (Requisições).", "Utiliza Devolución Empleado (Requisiciones).",
         "Use Employee Returns (Requisitions)."},
        {"lblDataInicioTransferencias", "Data Início Transferências", "Fecha Inicio Transferencias",
         "Transfers Start Date"},
        {"dbc_ValidarValorCombinado", "Validar Valor Combinado CTe na Nota de Entrada",
         "Validar Valor Acordado CTe en la Factura de Entrada", "Validate Agreed CTe Amount on Entry Invoice"},
        {"ckbUtilizaWorkflowProduto", "Utiliza Workflow para Produtos", "Utiliza Workflow para Productos",
         "Use Product Workflow"},
        {"lblMotivoInclusao", "Motivo Bloqueio Inclusão", "Motivo Bloqueo Inclusión", "Block Reason on Creation"},
        {"lblMotivoAlteracao", "Motivo Bloqueio Alteração", "Motivo Bloqueo Modificación", "Block Reason on Change"},
        {"gbControleFaixaNum", " Controle de Faixas Numéricas para Código de Suprimentos, Produtos e Serviços ",
         " Control de Rangos Numéricos para Código de Suministros, Productos y Servicios ",
         " Numeric Range Control for Supply, Product and Service Codes "},
        {"lbledtSupIni", "Suprimentos", "Suministros", "Supplies"},
        {"lbledtProdIni", "Produtos", "Productos", "Products"},
        {"lbledtServIni", "Serviços", "Servicios", "Services"},
        {"lblAedtSupIni", "a", "a", "to"},
        {"lblAedtProdIni", "a", "a", "to"},
        {"lblAedtServIni", "a", "a", "to"},
        {"cbControleFaixaNumAtiva", "Ativar", "Activar", "Enable"},

        // "Tipo Movimentação Estoque"
        {"lblRequisicao", "Requisição", "Requisición", "Requisition"},
        {"lblAplicacao", "Aplicação Direta", "Aplicación Directa", "Direct Consumption"},
        {"lblEntradaBalanco", "Entrada Balanço", "Entrada Inventario", "Stock Count Entry"},
        {"lblSaidaBalanco", "Saída Balanço", "Salida Inventario", "Stock Count Exit"},
        {"lblDevolucaoRequisicao", "Devolução Requisição", "Devolución Requisición", "Requisition Return"},
        {"lblDiasFuturos", "Dias Futuros Estoque", "Días Futuros Stock", "Future Stock Days"},
        {"lblDevolucaoNotaEntrada", "Devolução Nota Entrada", "Devolución Factura Entrada", "Entry Invoice Return"},
        {"lblCancelDevEntrada", "Cancelamento Dev. N. Entrada", "Cancelación Dev. F. Entrada",
         "Entry Inv. Return Cancel."},
        {"lblCancelDevSaida", "Cancelamento Dev. N. Saída", "Cancelación Dev. F. Salida", "Exit Inv. Return Cancel."},
        {"lblBaixaFaturamento", "Baixa automática Faturamento", "Baja automática Facturación",
         "Automatic Issue on Billing"},
        {"lblAjusteEntrada", "Ajuste Entrada (Recepção Física)", "Ajuste Entrada (Recepción Física)",
         "Entry Adjustment (Physical Receipt)"},
        {"lblAjusteSaida", "Ajuste Saída (Recepção Física)", "Ajuste Salida (Recepción Física)",
         "Exit Adjustment (Physical Receipt)"},
        {"lblNotasReferenciadas", "Notas Referenciadas", "Facturas Referenciadas", "Referenced Invoices"},
        {"lblRetornoMaterial", "Retorno de Material Requisição", "Retorno de Material Requisición",
         "Requisition Material Return"},
        {"lblEntradaRequisicao", "Entrada Requisição Almoxarifado", "Entrada Requisición Almacén",
         "Requisition Warehouse Entry"},
        {"lblOrdemServico", "Ordem Serviço (Manut. Industrial)", "Orden Servicio (Mant. Industrial)",
         "Work Order (Ind. Maintenance)"},

        // "Custo Médio" and "Alçada"
        {"DBCheckBox3", "Desconto Produtos com Substituição PIS/COFINS", "Descuento Productos con Sustitución PIS/COFINS",
         "Discount Products with PIS/COFINS Substitution"},
        {"lblPercentual", "Percentual", "Porcentaje", "Percentage"},
        {"DBCheckBox4", "Utiliza Alçada Mínimo", "Utiliza Límite Mínimo de Aprobación", "Use Minimum Approval Limit"},

        // "Requisições"
        {"ckbUtilizaLeituraCracha", "Utiliza Leitura Cracha", "Utiliza Lectura de Credencial", "Use Badge Reading"},
        {"ckbImprimeValeFuncionario", "Imprime Vale Funcionário na Saída do Material",
         "Imprime Vale Empleado en la Salida del Material", "Print Employee Voucher on Material Issue"},
        {"DBCheckBox10", "Cancelar Requisições Pendentes após", "Cancelar Requisiciones Pendientes después de",
         "Cancel Pending Requisitions after"},
        {"lblDiasRequisicao", "dias", "días", "days"},
        {"ckbGerarReservaMateriaisExecucaoPreventivas", "Gerar Reserva Materiais para Execução Preventivas",
         "Generar Reserva de Materiales para Ejecución de Preventivos", "Reserve Materials for Preventive Maintenance"},
        {"lblAlmoxarifadoReserva", "Almoxarifado para Reservas", "Almacén para Reservas", "Reservation Warehouse"},
        {"lblReservarAte", "Reservar Materiais para Preventivas com até", "Reservar Materiales para Preventivos con hasta",
         "Reserve Materials for Preventives up to"},
        {"lblDiasExecucao", "dias execução", "días de ejecución", "days before execution"},
        {"gbServicoReserva", "Serviço", "Servicio", "Service"},
        {"lblIdJobReserva", "ID Job", "ID Job", "Job ID"},
        {"lblUltimaExecucaoReserva", "Última Execução", "Última Ejecución", "Last Run"},
        {"lblProximaExecucaoReserva", "Próxima Execução", "Próxima Ejecución", "Next Run"},
        {"lblHorarioExecucaoReserva", "Horário Execução", "Horario Ejecución", "Run Time"},
        {"cbUtilizaSaidaMateriaisLeituraCodBarras", "Utiliza Saída de Materiais com Leitura de Código de Barras",
         "Utiliza Salida de Materiales con Lectura de Código de Barras", "Use Material Issue with Barcode Reading"},
        {"cbBloquearRequisicaoCodBarras",
         "Bloquear requisição caso Código de Barras lido seja de material não presente na Requisição",
         "Bloquear requisición si el Código de Barras leído es de un material que no está en la Requisición",
         "Block requisition when the scanned barcode is of a material not in the Requisition"},
        {"gbMateriaisLeituraCodBarrasObrigatorio", " Materiais com leitura de Código de Barras Obrigatória ",
         " Materiales con lectura de Código de Barras Obligatoria ", " Materials with Mandatory Barcode Reading "},
        {"grdMateriaisLeituraCodBarras.grdMateriaisLeituraCodBarrasCodigo", "Código", "Código", "Code"},
        {"grdMateriaisLeituraCodBarras.grdMateriaisLeituraCodBarrasTipo", "Tipo Código Barras", "Tipo Código de Barras",
         "Barcode Type"},
        {"grdMateriaisLeituraCodBarras.grdMateriaisLeituraCodBarrasFamilia", "Família", "Familia", "Family"},
        {"grdMateriaisLeituraCodBarras.grdMateriaisLeituraCodBarrasGrupo", "Grupo", "Grupo", "Group"},

        // "Nota Energia Elétrica"
        {"lblTipoLigacao", "Tipo Ligação", "Tipo de Conexión", "Connection Type"},
        {"lblGrupoTensao", "Grupo Tensão", "Grupo de Tensión", "Voltage Group"},

        // "Normativa BRC"
        {"chkUtilizaBRC", "Utiliza Normativa BRC na Rastreabilidade do Recebimento",
         "Utiliza Normativa BRC en la Trazabilidad de la Recepción", "Use BRC Standard for Receipt Traceability"},
        {"tsConfiguracaoConversao", "Configuração conversão Material para Produto",
         "Configuración conversión Material a Producto", "Material to Product Conversion Setup"},
        {"tsRecepcaoMateriais", "Recepção de Materiais Rastreados", "Recepción de Materiales Rastreados",
         "Receipt of Traced Materials"},
        {"grdMateriaisBRC.0", "Família", "Familia", "Family"},
        {"grdMateriaisBRC.1", "Grupo", "Grupo", "Group"},
        {"grdMateriaisBRC.2", "Linha Produto", "Línea Producto", "Product Line"},
        {"grdMateriaisBRC.grdMateriaisBRCCodigoFamilia", "Código", "Código", "Code"},
        {"grdMateriaisBRC.grdMateriaisBRCDescricaoFamilia", "Descrição", "Descripción", "Description"},
        {"grdMateriaisBRC.grdMateriaisBRCCodigoGrupo", "Código", "Código", "Code"},
        {"grdMateriaisBRC.grdMateriaisBRCDescricaoGrupo", "Descrição", "Descripción", "Description"},
        {"grdMateriaisBRC.grdMateriaisBRCCodigoLinha", "Código", "Código", "Code"},
        {"grdMateriaisBRC.grdMateriaisBRCDescricaoLinha", "Descrição", "Descripción", "Description"},
        {"btnAlterarConfiguracoes", "Alterar Configurações", "Modificar Configuración", "Change Settings"},
        {"lblAlmoxarifadoRecepcao", "Almoxarifado Recepção", "Almacén Recepción", "Receiving Warehouse"},
        {"ckbEnviaItensRecepcionadosControleQualidade", "Enviar itens recepcionados ao Controle de Qualidade",
         "Enviar ítems recibidos al Control de Calidad", "Send received items to Quality Control"},
        {"lblSetorResponsavel", "Setor Responsável", "Sector Responsable", "Responsible Department"},
        {"lblMotivoBloqueio", "Motivo Bloqueio", "Motivo Bloqueo", "Block Reason"},

        // "Compras": its pages, the general settings above the inner tabs
        {"tsComprasGeral", "Geral", "General", "General"},
        {"tsMonitoramento", "Monitoramento", "Monitoreo", "Monitoring"},
        {"tsUsuarios", "Usuários", "Usuarios", "Users"},
        {"tsSolicitacao", "Solicitação", "Solicitud", "Requests"},
        {"tsCotacao", "Cotação", "Cotización", "Quotation"},
        {"tsOrdemCompra", "Ordem Compra", "Orden de Compra", "Purchase Order"},
        {"tsFollowUp", "Follow-Up", "Seguimiento", "Follow-Up"},
        {"Label26", "Fator Estoque Segurança", "Factor Stock de Seguridad", "Safety Stock Factor"},
        {"DBCheckBox11", "Considerar Desconto O.C. na Nota de Entrada", "Considerar Descuento O.C. en la Factura de Entrada",
         "Apply P.O. Discount on Entry Invoice"},
        {"gbDireta", "Direta", "Directa", "Direct"},
        {"lblDistribuicaoFinanceira", "Distribuição Financeira", "Distribución Financiera", "Financial Distribution"},
        {"DistribUtilCDireta.0", "Única", "Única", "Single"},
        {"DistribUtilCDireta.1", "Por Item", "Por Ítem", "Per Item"},
        {"ckbPermiteObjetoCustoBemBaixado", "Permite Objeto de Custo Relacionado a bem baixado ",
         "Permite Objeto de Costo Relacionado a bien dado de baja ", "Allow Cost Object Linked to a Written-off Asset "},
        {"lblFormatoCondicaoPagamento", "Formato Condição Pagamento", "Formato Condición de Pago", "Payment Terms Format"},
        {"DBRdG_FormatoConticaoPagamento.0", "Parcelas", "Cuotas", "Installments"},
        {"DBRdG_FormatoConticaoPagamento.1", "Prazo Pagamento em Dias", "Plazo de Pago en Días", "Payment Term in Days"},

        // "Compras" / "Solicitação"
        {"gbSolicitacaoAutomatica", "Solicitação Automática", "Solicitud Automática", "Automatic Request"},
        {"lblFuncionarioResponsavel", "Funcionário Responsável", "Empleado Responsable", "Responsible Employee"},
        {"lblObservacao", "Observação", "Observación", "Notes"},
        {"chbUnicaSolicitacao", "Única Solicitação de Compra por Material", "Única Solicitud de Compra por Material",
         "Single Purchase Request per Material"},
        {"rdgUnicaSolicitacao.0", "Enquanto Não Tiver Aprovada", "Mientras No Esté Aprobada", "Until Approved"},
        {"rdgUnicaSolicitacao.1", "Enquanto Não Tiver Gerado O.C", "Mientras No Haya Generado O.C",
         "Until P.O. Generated"},
        {"DBCheckBoxnotificarsoliLiberada", "Notificar Solicitação de Compra Aprovada",
         "Notificar Solicitud de Compra Aprobada", "Notify Approved Purchase Request"},
        {"cxSCompraReprovada", "Notificar Solicitação de Compra Reprovada", "Notificar Solicitud de Compra Rechazada",
         "Notify Rejected Purchase Request"},
        {"DBCheckBoxnotificarocaprovada", "Notificar Processo de Compra Liberado para Aprovação",
         "Notificar Proceso de Compra Liberado para Aprobación", "Notify Purchase Process Released for Approval"},
        {"DBCheckBoxnotificanotaenrrada", "Notificar Ordem de Compra Aprovada", "Notificar Orden de Compra Aprobada",
         "Notify Approved Purchase Order"},
        {"cxOrdemCompraR", "Notificar Ordem de Compra Reprovada", "Notificar Orden de Compra Rechazada",
         "Notify Rejected Purchase Order"},
        {"DBCheckBoxnotifCompra", "Notificar Nota de Entrada Fechada", "Notificar Factura de Entrada Cerrada",
         "Notify Closed Entry Invoice"},
        // The caption of every auto-text field of the tab.
        {"lblDBEditliaprovada", "Auto Texto", "Texto Automático", "Auto Text"},
        {"lbledtSCompraR", "Auto Texto", "Texto Automático", "Auto Text"},
        {"lblDBEditocaprovada", "Auto Texto", "Texto Automático", "Auto Text"},
        {"lbldbdtocaprovada", "Auto Texto", "Texto Automático", "Auto Text"},
        {"lbledtOCompraR", "Auto Texto", "Texto Automático", "Auto Text"},
        {"lblDBEditnot", "Auto Texto", "Texto Automático", "Auto Text"},
        {"lbledtAutoTextoProcessoWEB", "Auto Texto", "Texto Automático", "Auto Text"},
        {"lbledtAutoTextoCotacao", "Auto Texto", "Texto Automático", "Auto Text"},
        {"lbledtAutoTextoOrdemCompra", "Auto Texto", "Texto Automático", "Auto Text"},
        {"lbledtAutoTextoFollowUP", "Auto Texto", "Texto Automático", "Auto Text"},
        {"lblDBEditautoenviarnot", "Auto Texto", "Texto Automático", "Auto Text"},
        {"lblDBEAutoTextoMonitorar", "Auto Texto", "Texto Automático", "Auto Text"},

        // "Compras" / "Cotação" and its pages
        {"lblTamanhoAnexo", "Tamanho Máximo Anexo(Mega)", "Tamaño Máximo Adjunto(Mega)", "Max. Attachment Size (Mega)"},
        {"DBCheckBox8", "Permitir mais que um Vencedor para o mesmo Material",
         "Permitir más de un Ganador para el mismo Material", "Allow more than one Winner for the same Material"},
        {"tsProcessoWeb", "Processo Web", "Proceso Web", "Web Process"},
        {"tsParticipantes", "Participantes", "Participantes", "Participants"},
        {"tsFormatoEmailWeb", "Formato E-Mail / Web", "Formato E-Mail / Web", "E-Mail / Web Format"},
        {"chbUtilizaProcessoWEB", "Utiliza Processo WEB", "Utiliza Proceso WEB", "Use WEB Process"},
        {"lblURLProcessoWEB", "URL Aplicação WEB", "URL Aplicación WEB", "WEB Application URL"},
        {"lblURLCriptografia", "URL Criptografia", "URL Criptografía", "Encryption URL"},
        {"dbgParticipantes.dbgParticipantesColumn1", "Valor Inicial", "Valor Inicial", "Initial Amount"},
        {"dbgParticipantes.dbgParticipantesColumn2", "Valor Final", "Valor Final", "Final Amount"},
        {"dbgParticipantes.dbgParticipantesColumn3", "Quantidade Participantes", "Cantidad de Participantes",
         "Number of Participants"},
        {"Adiciona2", "&Adiciona", "&Añade", "&Add"},
        {"Modifica2", "&Modifica", "&Modifica", "&Modify"},
        {"Exclui2", "&Exclui", "&Borra", "&Delete"},
        {"lblLinkCotacao", "Link", "Enlace", "Link"},

        // "Compras" / "Ordem Compra"
        {"gbToleranciaPrazoPagto", "Percentual Tolerância para Alteração de Prazo de Pagamento (Baseado no Prazo Médio)",
         "Porcentaje de Tolerancia para Cambio de Plazo de Pago (Basado en el Plazo Medio)",
         "Tolerance for Payment Term Changes (Based on the Average Term)"},
        {"rdgPercentual.0", "Percentual", "Porcentaje", "Percentage"},
        {"rdgPercentual.1", "Dias", "Días", "Days"},
        {"gbCalculoPrazoEntrega", "Cálculo Prazo Entrega da Ordem Compra a partir",
         "Cálculo Plazo de Entrega de la Orden de Compra a partir de", "P.O. Delivery Term Calculated from"},
        {"cxDBRadioGroup1.0", "Data Emissão da O.C.", "Fecha Emisión de la O.C.", "P.O. Issue Date"},
        {"cxDBRadioGroup1.1", "Data Aprovação da O.C.", "Fecha Aprobación de la O.C.", "P.O. Approval Date"},
        {"cxDBRadioGroup1.2", "Data Envio da O.C.", "Fecha Envío de la O.C.", "P.O. Sending Date"},
        {"gbImprimePrazoPagto", "Imprime Prazo de Pagamento na Ordem Compra", "Imprime Plazo de Pago en la Orden de Compra",
         "Print Payment Term on Purchase Order"},
        {"rdgImprimirPrazoOC.0", "Por Data Vencimento", "Por Fecha de Vencimiento", "By Due Date"},
        {"rdgImprimirPrazoOC.1", "Por Dias Vencimento", "Por Días de Vencimiento", "By Days to Due Date"},

        // "Compras" / "Follow-Up"
        {"gbEnvioManual", "Envio Manual Pendências Entrega", "Envío Manual Pendientes de Entrega",
         "Manual Sending of Pending Deliveries"},
        {"chbUtilizaNotifyFollowUP", "Utiliza Notify", "Utiliza Notify", "Use Notify"},
        {"DBCheckBoxnotfc", "Enviar Notificação Prazo Entrega", "Enviar Notificación Plazo de Entrega",
         "Send Delivery Term Notification"},
        {"lblPercentualTempoAtingido", "Percentual Tempo Atingido", "Porcentaje de Tiempo Alcanzado",
         "Percentage of Time Elapsed"},
        {"gbServico", " Serviço ", " Servicio ", " Service "},
        {"lblIdJob", "ID Job", "ID Job", "Job ID"},
        {"lblUltimaExecucao", "Última Execução", "Última Ejecución", "Last Run"},
        {"lblProximaExecucao", "Próxima Execução", "Próxima Ejecución", "Next Run"},
        {"lblHorarioExecucao", "Horário Execução", "Horario Ejecución", "Run Time"},

        // "Compras" / "Monitoramento"
        {"dbcMonitorarProcessoCompra", "Monitorar Processo Compra", "Monitorear Proceso de Compra",
         "Monitor Purchase Process"},
        {"lblQtdHrSolicitaUrgente", "Qtd. Horas Solicitação Urgente", "Cant. Horas Solicitud Urgente",
         "Hours for Urgent Request"},
        {"lblQtdHrSolicitaNormal", "Qtd. Horas Solicitação Normal", "Cant. Horas Solicitud Normal",
         "Hours for Normal Request"},
        {"lblQtdHrProcessoCompra", "Qtd. Horas Processo Compra", "Cant. Horas Proceso de Compra",
         "Hours for Purchase Process"},
        {"lblQtdHrRequisicaoMaterial", "Qtd. Horas Requisição Material", "Cant. Horas Requisición Material",
         "Hours for Material Requisition"},
        {"lblMonitorarEmailDest", "e-Mail Destinatário", "e-Mail Destinatario", "Recipient e-Mail"},
        {"lblMonitorarEmailDestCC", "e-Mail Destinatário C.C", "e-Mail Destinatario C.C", "CC Recipient e-Mail"},
        {"dbcReenviarMonitorarProcessoCompra", "Reenviar Monitoramento", "Reenviar Monitoreo", "Resend Monitoring"},
        {"lblQtdHrReenvio", "Qtd. Horas Reenvio", "Cant. Horas Reenvío", "Hours to Resend"},

        // "Compras" / "Usuários"
        {"DBCheckBox6", "Permissão para Baixar Divergência Nota Entrada Suprimentos",
         "Permiso para Dar de Baja Divergencia Factura Entrada Suministros",
         "Permission to Clear Supplies Entry Invoice Discrepancies"},
        {"cxGrid1.cxGrid1DBTableView1USUARIO", "Usuário", "Usuario", "User"},

        // "Devolução"
        {"gbDevolucaoRecepcaoFisica", "Devolução de Nota de Entrada com Recepção Física",
         "Devolución de Factura de Entrada con Recepción Física", "Entry Invoice Return with Physical Receipt"},
        {"lbledtCategoriaSaida", "Categoria Saída", "Categoría Salida", "Exit Category"},
        {"lbledtAgente", "Agente", "Agente", "Agent"},
        {"lbledtTabelaPreco", "Tabela Preço", "Lista de Precios", "Price List"},
        {"lbledtCondicaoPagamento", "Condição Pagamento", "Condición de Pago", "Payment Terms"},
        {"lbledtEspecieCobranca", "Espécie Cobrança", "Especie Cobranza", "Collection Type"},
        {"gbFinanceiro", "Financeiro", "Financiero", "Financial"},
        {"ckbPermiteAlterarDevFinanceira", "Permite alterar Devolução Financeira", "Permite modificar Devolución Financiera",
         "Allow changing the Financial Return"},
        {"lblcmbDevolucaoFinanceiraDefault", "Default Suprimento", "Predeterminado Suministro", "Supplies Default"},
        {"lblcmbDevolucaoFinanceiraDefaultMP", "Default Matéria-Prima", "Predeterminado Materia Prima",
         "Raw Material Default"},
        {"gbDevolucaoFinanceira", "Devolução Financeira", "Devolución Financiera", "Financial Return"},
        {"ckUtilizaAbatimentotTitulo", "Utiliza Abatimento de Título", "Utiliza Descuento de Título", "Use Bill Deduction"},
        {"lbledtTipoBaixa", "Tipo Baixa", "Tipo de Baja", "Settlement Type"},
        {"chkGerarTituloReceber", "Gerar Título Receber", "Generar Título a Cobrar", "Create Receivable"},
        {"lbledtEmpresaLocal", "Empresa local", "Empresa Local", "Local Company"},
        {"lbledtMoeda", "Moeda", "Moneda", "Currency"},
        {"lbledtContaContabil", "Conta Contabil", "Cuenta Contable", "Ledger Account"},
        {"lbledtEspecieCobrancaTit", "Espécie Cobrança", "Especie Cobranza", "Collection Type"},
        {"lbledtEspecieTitulo", "Espécie Título", "Especie Título", "Bill Type"},
        {"lbledtAgenteTitulo", "Agente", "Agente", "Agent"},
        {"lbledtDiasVencimento", "Dias para Vencimento", "Días para Vencimiento", "Days to Due Date"},
        {"ckbGerarAdiantamentoDevolucao", "Gerar Adiantamento", "Generar Anticipo", "Create Advance"},
        {"lbledtEmpresaLocalAdto", "Empresa Local", "Empresa Local", "Local Company"},
        {"lbledtEspecieTituloAdto", "Espécie Título", "Especie Título", "Bill Type"},
        {"lbledtTipoBaixaAdto", "Tipo Baixa", "Tipo de Baja", "Settlement Type"},
        {"lbledtContaContabilAdto", "Conta Contábil", "Cuenta Contable", "Ledger Account"},
        {"lbledtObjetoCustoAdto", "Objeto Custo", "Objeto de Costo", "Cost Object"},
        {"ckbGeraOcorrencia", "Gerar Ocorrência", "Generar Ocurrencia", "Create Occurrence"},
        {"lbledtOcorrencia", "Ocorrência", "Ocurrencia", "Occurrence"},

        // "DIFAL" (the tab's own name is the tax's, the same in every language)
        {"CkB_MarcarAutoNotaEntradaDifal",
         "Marcar automaticamente o Diferencial de Alíquota do Grupo Estoque da Nota de Entrada",
         "Marcar automáticamente el Diferencial de Alícuota del Grupo Stock de la Factura de Entrada",
         "Automatically tick the Rate Differential of the Entry Invoice Stock Group"},
        {"Ckb_GerarTituloPagarDifal", "Gerar Titulo a Pagar para o Diferencial de Alíquota",
         "Generar Título a Pagar para el Diferencial de Alícuota", "Create Payable for the Rate Differential"},
        {"lblEdt_CodigoFornecedorDifal", "Fornecedor", "Proveedor", "Supplier"},
        {"lblEdt_ContaContabilDifal", "Conta Contábil", "Cuenta Contable", "Ledger Account"},
        {"RdG_BuscaTipoImpostoDifal.0", "Nota Entrada", "Factura Entrada", "Entry Invoice"},
        {"RdG_BuscaTipoImpostoDifal.1", "Parametrizado", "Parametrizado", "Configured"},
        {"lblEdt_CodigoObjetoCustoDifal", "Objeto Custo", "Objeto de Costo", "Cost Object"},
        {"lblEdt_PrefixoDocumentoDifal", "Prefixo Documento", "Prefijo Documento", "Document Prefix"},
        {"lblSpEdt_DiaVencimentoDifal", "Dia Vencimento", "Día Vencimiento", "Due Day"},
        {"RdG_FatorGeradorVencimento", "Fato Gerador Vencimento", "Hecho Generador Vencimiento", "Due Date Trigger"},
        {"RdG_FatorGeradorVencimento.0", "Competência", "Devengo", "Accrual Period"},
        {"RdG_FatorGeradorVencimento.1", "Data Pagamento", "Fecha de Pago", "Payment Date"},
        {"CkB_VencimentoProximoMesDifal", "Vencimento no Próximo Mês", "Vencimiento en el Próximo Mes", "Due Next Month"},
        {"CkB_AntecipaVencimentoDifal", "Antecipa dia vencimento caso este não seja dia útil",
         "Anticipa día de vencimiento si no es día hábil", "Bring due day forward when not a business day"},
    });
}

// Captions of the change history: the title, three buttons, their three menu items and six grid
// headings, 13 rows in all. The headings are keyed by grid column, from DATA_HORA to USUARIO. Only
// the headings are listed here, so a new column in that grid needs one more row to have its three
// texts. The print button is "B_Print", as on the list screen, while its menu item is "Imprime1".
std::vector<TsiLang::Traducao> TraducoesHistorico()
{
    return tabela({
        {"F_Historico_Parametros", "Histórico de Alterações dos Parâmetros", "Historial de Cambios de los Parámetros",
         "Parameter Change History"},
        {"B_Filtro", "&Filtro", "&Filtro", "&Filter"},
        {"B_Print", "&Imprime", "&Imprime", "&Print"},
        {"B_Sair", "&Sair", "&Salir", "E&xit"},
        {"Filtro1", "&Filtro", "&Filtro", "&Filter"},
        {"Imprime1", "&Imprime", "&Imprime", "&Print"},
        {"Sair1", "&Sair", "&Salir", "E&xit"},
        {"DBGrid1.DATA_HORA", "Data/Hora", "Fecha/Hora", "Date/Time"},
        {"DBGrid1.ABA", "Aba", "Pestaña", "Tab"},
        {"DBGrid1.CONFIGURACAO", "Configuração", "Configuración", "Setting"},
        {"DBGrid1.VALOR_ANTERIOR", "Valor Anterior", "Valor Anterior", "Previous Value"},
        {"DBGrid1.VALOR_NOVO", "Valor Novo", "Valor Nuevo", "New Value"},
        {"DBGrid1.USUARIO", "Usuário", "Usuario", "User"},
    });
}

// Captions of the small dialog that chooses what to compare: its title, the OK and exit buttons
// and the exit menu item. It is kept apart from the table of the comparison screen because the two
// have different titles and buttons, although both contain "B_Sair" and "Sair1".
std::vector<TsiLang::Traducao> TraducoesEscolhaComparacao()
{
    // "&OK" reads the same in the three languages but is still written three times, since a row is
    // filled by position and has no fallback from one language to another in this code.
    return tabela({
        {"F_Escolhe_Empresa_Comparacao", "Comparar Parâmetros", "Comparar Parámetros", "Compare Parameters"},
        {"B_OK", "&OK", "&OK", "&OK"},
        {"B_Sair", "&Sair", "&Salir", "E&xit"},
        {"Sair1", "&Sair", "&Salir", "E&xit"},
    });
}

// Captions of the comparison screen: its title, the print and exit buttons and the exit menu item.
// The print button is called "B_Imprime" here, whereas the list and the history call theirs
// "B_Print", so a row copied from one of those tables must have its object name changed. The title
// says "entre Empresas" in Portuguese and Spanish, which sets it apart from the shorter title of
// the dialog that chooses the comparison.
std::vector<TsiLang::Traducao> TraducoesComparacao()
{
    // The exit caption is the same in all five tables: "&Sair", "&Salir" and "E&xit". Nothing
    // links these copies, so a change of wording or shortcut has to be made in each table, and in
    // the "Sair1" rows of the four tables that have that menu item.
    return tabela({
        {"F_Compara_Parametros", "Comparação de Parâmetros entre Empresas", "Comparación de Parámetros entre Empresas",
         "Parameter Comparison between Companies"},
        {"B_Imprime", "&Imprime", "&Imprime", "&Print"},
        {"B_Sair", "&Sair", "&Salir", "E&xit"},
        {"Sair1", "&Sair", "&Salir", "E&xit"},
    });
}

}  // namespace parametros
