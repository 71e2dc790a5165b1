/*
 * Lays out the printed list of accounting inconsistencies, adding a page header, a detail band and
 * a page footer to the report it is given. One table of columns drives both the titles in the
 * header and the fields in the detail band, so a column is changed in one place. No data is
 * attached here: the caller supplies a pipeline whose field names match that table.
 */
#include "accountingreport.h"

#include <toolkit/report/report.h>

#include <QCoreApplication>
#include <QFont>

using tk::report::Alignment;
using tk::report::BandKind;
using tk::report::Line;
using tk::report::Report;
using tk::report::SysDataKind;

namespace {

// The context is the same one the QT_TRANSLATE_NOOP entries of kColunas are marked with; under
// another context their translations would not be found.
QString tr(const char *text)
{
    return QCoreApplication::translate("TF_ProcessarContabilizacaoInconsistencia", text);
}

QFont fonte(double pontos, bool negrito = false, bool italico = false)
{
    QFont font;
    font.setPointSizeF(pontos);
    font.setBold(negrito);
    font.setItalic(italico);
    return font;
}

// Column titles and detail texts share their left edges (millimetres from the left margin).
struct Coluna {
    const char *titulo;
    double tituloEsquerda;
    const char *campo;
    double esquerda;
    double largura;
    Alignment alinhamento;
};

// A title has its own left edge because a right-aligned column has its text at the far end: CHAVE
// fills 31.0 to 48.5, so its title starts at 40.2 to stand above the digits' side of the box.
constexpr Coluna kColunas[] = {
    {QT_TRANSLATE_NOOP("TF_ProcessarContabilizacaoInconsistencia", "Empresa"), 0.8, "CODIGO_EMPRESA", 0.5, 11.1,
     Alignment::Right},
    {QT_TRANSLATE_NOOP("TF_ProcessarContabilizacaoInconsistencia", "Data"), 13.2, "DATA", 13.2, 17.5, Alignment::Left},
    {QT_TRANSLATE_NOOP("TF_ProcessarContabilizacaoInconsistencia", "Chave"), 40.2, "CHAVE", 31.0, 17.5, Alignment::Right},
    {QT_TRANSLATE_NOOP("TF_ProcessarContabilizacaoInconsistencia", "Espécie"), 49.5, "ESPECIE", 49.2, 36.8,
     Alignment::Left},
    {QT_TRANSLATE_NOOP("TF_ProcessarContabilizacaoInconsistencia", "Documento"), 86.5, "DOCUMENTO", 86.5, 21.0,
     Alignment::Left},
    {QT_TRANSLATE_NOOP("TF_ProcessarContabilizacaoInconsistencia", "Descrição"), 108.0, "DESCRICAO_ERRO", 108.0, 85.5,
     Alignment::Left},
};

}  // namespace

void MontaRelatorioInconsistencia(Report &relatorio)
{
    relatorio.setOrientation(tk::report::Orientation::Portrait);
    relatorio.setMargins(QMarginsF(6.35, 6.35, 6.35, 19.05));
    // Read after orientation and margins are set, since the full-width elements are sized from it.
    // On A4 portrait it is 210 - 6.35 - 6.35 = 197.3, and the last column ends at 108.0 + 85.5 =
    // 193.5, inside the band.
    const double largura = relatorio.bandWidth();

    auto &cabecalho = relatorio.addBand(BandKind::PageHeader, QStringLiteral("ppHeaderBand1"), 31.0);
    auto &titulo = cabecalho.addLabel(QStringLiteral("ppLabel1"), tr("Relação Inconsistências Contabilização"),
                                      QRectF(0, 1.0, largura, 7.5));
    titulo.setFont(fonte(14, true));
    titulo.setAlignment(Alignment::Right);
    cabecalho.addLine(QStringLiteral("ppLine1"), Line::Direction::Horizontal, QRectF(0, 9.5, largura, 0.3));

    auto &rotuloEmpresa = cabecalho.addLabel(QStringLiteral("ppLabel2"), tr("Empresa:"), QRectF(0, 11.0, 16.0, 4.5));
    rotuloEmpresa.setFont(fonte(9, false, true));
    // The screen looks up this label and "pplbPeriodo" by name before printing, so a new name must
    // be changed there too.
    cabecalho.addLabel(QStringLiteral("pplbEmpresa"), QString(), QRectF(16.5, 11.0, largura - 16.5, 4.5))
        .setFont(fonte(9));
    auto &rotuloPeriodo = cabecalho.addLabel(QStringLiteral("ppLabel3"), tr("Período:"), QRectF(0, 16.0, 16.0, 4.5));
    rotuloPeriodo.setFont(fonte(9, false, true));
    cabecalho.addLabel(QStringLiteral("pplbPeriodo"), QString(), QRectF(16.5, 16.0, largura - 16.5, 4.5))
        .setFont(fonte(9));

    cabecalho.addLine(QStringLiteral("ppLine2"), Line::Direction::Horizontal, QRectF(0, 22.0, largura, 0.3));
    // ppLabel1 to ppLabel3 are taken above. The six columns use ppLabel4 to ppLabel9 and the
    // footer goes on at ppLabel10, so a seventh column needs the footer labels renumbered.
    int numero = 4;
    for (const Coluna &coluna : kColunas) {
        auto &rotulo = cabecalho.addLabel(QStringLiteral("ppLabel%1").arg(numero++), tr(coluna.titulo),
                                          QRectF(coluna.tituloEsquerda, 23.0, 30.0, 4.0));
        rotulo.setFont(fonte(8));
    }
    cabecalho.addLine(QStringLiteral("ppLine3"), Line::Direction::Horizontal, QRectF(0, 28.0, largura, 0.3));

    auto &detalhe = relatorio.addBand(BandKind::Detail, QStringLiteral("ppDetailBand1"), 5.0);
    for (const Coluna &coluna : kColunas) {
        const QString campo = QString::fromLatin1(coluna.campo);
        auto &texto = detalhe.addDataText(QStringLiteral("ppDB") + campo, campo,
                                          QRectF(coluna.esquerda, 0.5, coluna.largura, 4.0));
        texto.setFont(fonte(8));
        texto.setAlignment(coluna.alinhamento);
        // Only the error text may grow in height; the other fields keep their 4 mm.
        texto.setStretch(campo == QLatin1String("DESCRICAO_ERRO"));
    }

    auto &rodape = relatorio.addBand(BandKind::PageFooter, QStringLiteral("ppFooterBand1"), 8.0);
    rodape.addLine(QStringLiteral("ppLine4"), Line::Direction::Horizontal, QRectF(0, 0.5, largura, 0.3));
    rodape.addLabel(QStringLiteral("ppLabel10"), tr("Korva - Sistemas Corporativos - RB"), QRectF(0, 2.0, 90.0, 4.0))
        .setFont(fonte(8));
    rodape.addLabel(QStringLiteral("ppLabel11"), tr("Emissão:"), QRectF(112.0, 2.0, 14.0, 4.0)).setFont(fonte(8));
    rodape.addSysData(QStringLiteral("ppSystemVariable1"), SysDataKind::Date, QRectF(126.0, 2.0, 22.0, 4.0))
        .setFont(fonte(8));
    rodape.addLabel(QStringLiteral("ppLabel12"), tr("Pag.:"), QRectF(165.0, 2.0, 10.0, 4.0)).setFont(fonte(8));
    // Takes what is left of the band from 175.0 on, 22.3 mm on A4, so that the right-aligned
    // number ends at the margin.
    auto &pagina = rodape.addSysData(QStringLiteral("ppSystemVariable2"), SysDataKind::PageNumber,
                                     QRectF(175.0, 2.0, largura - 175.0, 4.0));
    pagina.setFont(fonte(8));
    pagina.setAlignment(Alignment::Right);
}
