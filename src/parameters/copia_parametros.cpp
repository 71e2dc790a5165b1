#include "copia_parametros.h"

#include "parametros_detalhe.h"
#include "parametros_lista.h"

#include <framework/frameworkbar.h>
#include <toolkit/db/field.h>
#include <toolkit/db/query.h>
#include <toolkit/i18n/mensagens.h>
#include <toolkit/ui/uidbcontrols.h>
#include <toolkit/ui/uidialogs.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QSaveFile>
#include <QScopeGuard>
#include <QToolBar>

#include <utility>

namespace parametros {

namespace {

// Columns of a copied row that belong to the company it came from, and so start empty for the
// new company (the user fills them, and the save's checks ask for them where they are needed):
//  - ALMOXARIFADO_RESERVA, ALMOXARIFADO_RECEP_MATERIAL: warehouses are a company's own;
//  - CODIGO_EMPRESA_LOCAL_TIT, CODIGO_EMPRESA_LOCAL_ADTO: the local company of the return's
//    receivable and advance titles, the source company or one of its branches;
//  - SEQUENCIA_EXPORTACAO_COMPRA: the counter of the source company's purchase exports;
//  - USUARIO_INVOICECARE, EMAIL_INVOICECARE: the source company's account on the e-invoice
//    portal (its password, SENHA_INVOICECARE, never travels; see colunasQueViajam()).
// Not in this list, and so copied: every setting shared by the companies of one database
// (movement types, species, accounts, auto texts, flags, e-mail templates, hours; the hour of
// the reservation job is even kept equal for all of them by the job steps). Not copied at all:
// the key (the new row's sequence), the company (chosen in the detail screen, with Novo's check)
// and the job numbers (the job steps of the save create the new company's own jobs).
// The names shown beside them on the screen go with them.
const char *const kLigadasAEmpresa[] = {
    "ALMOXARIFADO_RESERVA",        "DESCRICAO_ALMOXARIFADO_RESERVA", "ALMOXARIFADO_RECEP_MATERIAL",
    "DESC_ALMOXARIFADO_RECEPCAO",  "CODIGO_EMPRESA_LOCAL_TIT",       "EMPRESA_LOCAL_TIT",
    "CODIGO_EMPRESA_LOCAL_ADTO",   "DESC_EMPRESA_LOCAL_ADTO",        "SEQUENCIA_EXPORTACAO_COMPRA",
    "USUARIO_INVOICECARE",         "EMAIL_INVOICECARE",
};

constexpr qint64 kTamanhoMaximoDocumento = 16 * 1024 * 1024;

void prepara(tk::Query &q, const QStringList &sql)
{
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql(sql);
}

QString nomeArquivo(const QString &caminho)
{
    return QDir::toNativeSeparators(caminho);
}

bool podeIncluir()
{
    if (LeDireitos().NO_Insert) {
        tk::messageDlg(QStringLiteral("Usuário sem permissão para incluir registros."), tk::MsgType::Warning,
                       tk::MsgButtons::Ok);
        return false;
    }
    return true;
}

bool temLinhaAtual(TF_Parametros_Materiais &lista, const QString &mensagem)
{
    if (!lista.Q_Parametros->isActive() || lista.Q_Parametros->isEmpty()) {
        tk::messageDlg(mensagem, tk::MsgType::Information, tk::MsgButtons::Ok);
        return false;
    }
    return true;
}

ParametrosEmpresa LeLinhaAtual(TF_Parametros_Materiais &lista)
{
    QStringList sqlGrupos;
    if (const auto *grupos = lista.F_Parametros_Materiais_Detalhe->findChild<tk::Query *>(QStringLiteral("Q_MateriaisBRC"))) {
        sqlGrupos = grupos->sql();
    }
    return LeParametros(*lista.Q_Parametros, sqlGrupos);
}

// Novo of the list screen, with the model filling the new row.
void NovoDeModelo(TF_Parametros_Materiais &lista, NovaLinhaDeModelo &modelo)
{
    lista.NovaLinhaModelo = &modelo;
    const auto fim = qScopeGuard([&lista] { lista.NovaLinhaModelo = nullptr; });
    lista.B_NovoClick();
}

// Qt's own dialog, so that it runs through the toolkit's modal runner like every other window.
QString escolheArquivo(TF_Parametros_Materiais &lista, bool gravar, const QString &sugestao)
{
    QFileDialog dialogo(&lista, gravar ? tk::traduzMensagem(QStringLiteral("Exportar parâmetros"))
                                       : tk::traduzMensagem(QStringLiteral("Importar parâmetros")));
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setAcceptMode(gravar ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialogo.setFileMode(gravar ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialogo.setNameFilters({tk::traduzMensagem(QStringLiteral("Documentos JSON (*.json)")),
                            tk::traduzMensagem(QStringLiteral("Todos os arquivos (*)"))});
    dialogo.setDefaultSuffix(QStringLiteral("json"));
    dialogo.setDirectory(QDir::homePath());
    if (!sugestao.isEmpty()) {
        dialogo.selectFile(sugestao);
    }
    if (tk::runModal(dialogo) != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) {
        return {};
    }
    return dialogo.selectedFiles().constFirst();
}

TSpeedButton *botao(TF_Parametros_Materiais &lista, const QString &nome, const QString &caption, const QString &dica,
                    std::function<void()> clique)
{
    auto *b = new TSpeedButton(lista.ToolBar1);
    b->setObjectName(nome);
    b->setText(caption);
    b->setToolTip(dica);
    b->setFixedSize(lista.B_Novo->size());
    QObject::connect(b, &QToolButton::clicked, b, tk::guarded(std::move(clique)));
    lista.ToolBar1->insertWidget(lista.ToolButton6, b);
    return b;
}

}  // namespace

NovaLinhaDeModelo::NovaLinhaDeModelo(ParametrosEmpresa modelo, bool copia, bool comListas, QWidget *tela)
    : modelo_(std::move(modelo))
    , copia_(copia)
    , comListas_(comListas)
    , tela_(tela)
{
}

void NovaLinhaDeModelo::PreencheLinha(tk::Query &linha)
{
    if (!idNovaLinha_.isNull()) {
        return;
    }
    idNovaLinha_ = linha.fieldByName(QStringLiteral("ID_PARAMETRO_MATERIAIS"))->value();
    for (auto it = modelo_.exibicao.cbegin(); it != modelo_.exibicao.cend(); ++it) {
        tk::Field *campo = linha.fieldByName(it.key());
        if (!campo->isReadOnly()) {
            campo->setValue(it.value());
        }
    }
    for (auto it = modelo_.colunas.cbegin(); it != modelo_.colunas.cend(); ++it) {
        linha.fieldByName(it.key())->setValue(it.value());
    }
    if (copia_) {
        for (const char *coluna : kLigadasAEmpresa) {
            linha.fieldByName(QLatin1String(coluna))->clear();
        }
    }
    // The defaults of the new row went through the screen's controls first: a check box
    // switched off empties its edit, which keeps that empty text as typed and would write it
    // over the model's value at the save. What the controls hold now is the model's row.
    if (tela_) {
        const auto mostra = [&linha](tk::FieldLink &ligacao) {
            if (ligacao.isModified() && ligacao.dataSet() == &linha) {
                ligacao.reset();
            }
        };
        for (tk::DBEdit *edit : tela_->findChildren<tk::DBEdit *>()) {
            mostra(edit->link());
        }
        for (tk::DBMemo *memo : tela_->findChildren<tk::DBMemo *>()) {
            mostra(memo->link());
        }
    }
}

void NovaLinhaDeModelo::GravaListas(tk::Query &linha)
{
    const tk::Variant id = linha.fieldByName(QStringLiteral("ID_PARAMETRO_MATERIAIS"))->value();
    if (!comListas_ || idNovaLinha_.isNull() || id != idNovaLinha_) {
        return;
    }
    const tk::Variant empresa = linha.fieldByName(QStringLiteral("CODIGO_EMPRESA"))->value();

    // The company may still hold barcode materials of parameters deleted earlier (the list is
    // the company's, not the row's): a material it already has takes the model's type.
    for (const MaterialCodigoBarras &m : modelo_.materiais) {
        tk::Query altera;
        prepara(altera, {QStringLiteral("UPDATE KORVA_MAT.MATERIAL_SAIDA_CODBARRAS"),
                         QStringLiteral("   SET TIPO_CODIGO_BARRA = :TIPO_CODIGO_BARRA"),
                         QStringLiteral(" WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA AND CODIGO_MATERIAL = :CODIGO_MATERIAL")});
        altera.paramByName(QStringLiteral("TIPO_CODIGO_BARRA")).setDataType(tk::DataType::Float);
        altera.paramByName(QStringLiteral("TIPO_CODIGO_BARRA")).setValue(m.tipoCodigoBarra);
        altera.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa);
        altera.paramByName(QStringLiteral("CODIGO_MATERIAL")).setValue(m.codigoMaterial);
        altera.execSql();
        if (altera.rowsAffected() > 0) {
            continue;
        }
        tk::Query inclui;
        prepara(inclui, {QStringLiteral("INSERT INTO KORVA_MAT.MATERIAL_SAIDA_CODBARRAS"),
                         QStringLiteral("  (ID_MATERIAL_SAIDA_CODBARRAS, CODIGO_EMPRESA, CODIGO_MATERIAL, TIPO_CODIGO_BARRA)"),
                         QStringLiteral("VALUES (KORVA_MAT.SQ_MATERIAL_SAIDA_CODBARRAS.NEXTVAL, :CODIGO_EMPRESA, :CODIGO_MATERIAL,"),
                         QStringLiteral("        :TIPO_CODIGO_BARRA)")});
        inclui.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa);
        inclui.paramByName(QStringLiteral("CODIGO_MATERIAL")).setValue(m.codigoMaterial);
        inclui.paramByName(QStringLiteral("TIPO_CODIGO_BARRA")).setDataType(tk::DataType::Float);
        inclui.paramByName(QStringLiteral("TIPO_CODIGO_BARRA")).setValue(m.tipoCodigoBarra);
        inclui.execSql();
    }

    for (const FaixaParticipantes &f : modelo_.faixas) {
        tk::Query inclui;
        prepara(inclui, {QStringLiteral("INSERT INTO KORVA_MAT.PARAMETRO_COTACAO_PARTICIPANTE"),
                         QStringLiteral("  (ID_PARAMETRO_MATERIAIS, ID_PARAM_COTACAO_PARTICIPANTE, VALOR_INICIAL, VALOR_FINAL,"),
                         QStringLiteral("   QUANTIDADE_PARTICIPANTE)"),
                         QStringLiteral("VALUES (:ID_PARAMETRO_MATERIAIS, KORVA_MAT.SQ_PARAM_COTACAO_PARTICIPANTE.NEXTVAL,"),
                         QStringLiteral("        :VALOR_INICIAL, :VALOR_FINAL, :QUANTIDADE_PARTICIPANTE)")});
        inclui.paramByName(QStringLiteral("ID_PARAMETRO_MATERIAIS")).setValue(id);
        inclui.paramByName(QStringLiteral("VALOR_INICIAL")).setValue(f.valorInicial);
        inclui.paramByName(QStringLiteral("VALOR_FINAL")).setValue(f.valorFinal);
        inclui.paramByName(QStringLiteral("QUANTIDADE_PARTICIPANTE")).setValue(f.quantidade);
        inclui.execSql();
    }

    // The BRC line is the group's own, shared by every company that uses the group: a copy in
    // the same database finds it already there. A document from another database brings it.
    if (copia_) {
        return;
    }
    for (const GrupoBrc &g : modelo_.gruposBrc) {
        tk::Query altera;
        prepara(altera, {QStringLiteral("UPDATE KORVA_MAT.GRUPO"),
                         QStringLiteral("   SET SEQUENCIAL_LINHA = (SELECT L.SEQUENCIAL_LINHA FROM KORVA_VEN.LINHA L"),
                         QStringLiteral("                            WHERE L.CODIGO_LINHA = :CODIGO_LINHA)"),
                         QStringLiteral(" WHERE CODIGO_FAMILIA = :CODIGO_FAMILIA AND CODIGO_GRUPO = :CODIGO_GRUPO")});
        altera.paramByName(QStringLiteral("CODIGO_LINHA")).setDataType(tk::DataType::String);
        altera.paramByName(QStringLiteral("CODIGO_LINHA")).setValue(g.codigoLinha);
        altera.paramByName(QStringLiteral("CODIGO_FAMILIA")).setValue(g.codigoFamilia);
        altera.paramByName(QStringLiteral("CODIGO_GRUPO")).setValue(g.codigoGrupo);
        altera.execSql();
    }
}

void CopiaParaOutraEmpresa(TF_Parametros_Materiais &lista)
{
    if (!temLinhaAtual(lista, tk::traduzMensagem(QStringLiteral("Não há registro para copiar."))) || !podeIncluir()) {
        return;
    }
    const QString empresa = lista.Q_Parametros->fieldByName(QStringLiteral("CODIGO_EMPRESA"))->asString();
    const tk::MsgAnswer resposta = tk::messageDlg(
        tk::traduzModelo("Os parâmetros da empresa %1 serão o ponto de partida de um novo cadastro para outra empresa, "
                         "escolhida na tela a seguir.\n\nCopiar também as listas da empresa (materiais com leitura de "
                         "código de barras na saída e faixas de participantes da cotação)? As linhas da Normativa BRC "
                         "pertencem aos grupos e já valem para todas as empresas.",
                         empresa),
        tk::MsgType::Confirmation, tk::MsgButtons::YesNoCancel);
    if (resposta == tk::MsgAnswer::Cancel) {
        return;
    }
    NovaLinhaDeModelo modelo(LeLinhaAtual(lista), true, resposta == tk::MsgAnswer::Yes, lista.F_Parametros_Materiais_Detalhe);
    NovoDeModelo(lista, modelo);
}

void ExportaParametros(TF_Parametros_Materiais &lista)
{
    if (!temLinhaAtual(lista, tk::traduzMensagem(QStringLiteral("Não há registro para exportar.")))) {
        return;
    }
    const QString empresa = lista.Q_Parametros->fieldByName(QStringLiteral("CODIGO_EMPRESA"))->asString();
    const QString arquivo = escolheArquivo(lista, true, QStringLiteral("parametros-suprimentos-empresa-%1.json").arg(empresa));
    if (arquivo.isEmpty()) {
        return;
    }
    const QByteArray documento = DocumentoJson(LeLinhaAtual(lista));
    QSaveFile saida(arquivo);
    if (!saida.open(QIODevice::WriteOnly) || saida.write(documento) != documento.size() || !saida.commit()) {
        tk::messageDlg(tk::traduzModelo("Não foi possível gravar o arquivo \"%1\". Verifique se a pasta existe e se há "
                                        "permissão para gravar nela.",
                                        nomeArquivo(arquivo)),
                       tk::MsgType::Error, tk::MsgButtons::Ok);
        return;
    }
    tk::messageDlg(tk::traduzModelo("Parâmetros da empresa %1 exportados para \"%2\".", empresa, nomeArquivo(arquivo)),
                   tk::MsgType::Information, tk::MsgButtons::Ok);
}

void ImportaParametros(TF_Parametros_Materiais &lista)
{
    if (!podeIncluir()) {
        return;
    }
    const QString arquivo = escolheArquivo(lista, false, QString());
    if (arquivo.isEmpty()) {
        return;
    }
    QFile entrada(arquivo);
    if (!entrada.open(QIODevice::ReadOnly)) {
        tk::messageDlg(tk::traduzModelo("Não foi possível ler o arquivo \"%1\". Nada foi importado.", nomeArquivo(arquivo)),
                       tk::MsgType::Error, tk::MsgButtons::Ok);
        return;
    }
    if (entrada.size() > kTamanhoMaximoDocumento) {
        tk::messageDlg(tk::traduzModelo("O arquivo \"%1\" é grande demais para uma exportação de parâmetros. Nada foi "
                                        "importado.",
                                        nomeArquivo(arquivo)),
                       tk::MsgType::Error, tk::MsgButtons::Ok);
        return;
    }
    QString erro;
    ParametrosEmpresa parametros = LeDocumentoJson(entrada.readAll(), *lista.Q_Parametros, &erro);
    if (!erro.isEmpty()) {
        // The reason comes in the user's language already (LeDocumentoJson).
        tk::messageDlg(tk::traduzModelo("%1\n\nNada foi importado do arquivo \"%2\".", erro, nomeArquivo(arquivo)),
                       tk::MsgType::Error, tk::MsgButtons::Ok);
        return;
    }
    NovaLinhaDeModelo modelo(std::move(parametros), false, true, lista.F_Parametros_Materiais_Detalhe);
    NovoDeModelo(lista, modelo);
}

void MontaComandosTransferencia(TF_Parametros_Materiais &lista)
{
    botao(lista, QStringLiteral("B_Copia"), QStringLiteral("&Copiar"),
          QStringLiteral("Copia os parâmetros desta empresa para outra empresa"), [&lista] { CopiaParaOutraEmpresa(lista); });
    botao(lista, QStringLiteral("B_Exporta"), QStringLiteral("E&xportar"),
          QStringLiteral("Exporta os parâmetros desta empresa para um arquivo JSON"), [&lista] { ExportaParametros(lista); });
    botao(lista, QStringLiteral("B_Importa"), QStringLiteral("I&mportar"),
          QStringLiteral("Cria os parâmetros de uma empresa a partir de um arquivo JSON exportado"),
          [&lista] { ImportaParametros(lista); });
}

}  // namespace parametros
