/*
 * Catches errors nobody else handled and shows them in a small borderless window, with a technical
 * version the user can copy. The uncaught handler passes each error to Translate, which queues
 * those arriving while the window is open and gives the others to TrataErro. There, aborts are
 * dropped, accounting inconsistencies open their own screen, and other errors are explained by the
 * database and shown. CriaErro has to run before the window can be used; until then, and after
 * DestroiErro, a plain message box takes its place.
 */
#include "errorsdialog.h"

#include <toolkit/i18n/mensagens.h>

#include <accounting/accountingscreen.h>
#include <framework/silang.h>

#include <toolkit/db/exceptions.h>
#include <toolkit/db/field.h>
#include <toolkit/db/query.h>
#include <toolkit/ui/uidialogs.h>
#include <toolkit/ui/uiguard.h>

#include <korva/db.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStringList>

#include <memory>

// Null whenever the window is not ready for use: CriaErro sets it last, and DestroiErro clears it
// first.
TF_Erro *F_Erro = nullptr;

namespace {

const QColor kNavy(0, 0, 128);

// The background: a white card with a navy band on the left and a thin frame, so the
// borderless window still reads as a window.
QPixmap fundo(const QSize &size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);

    const QRectF banda(0, 0, 150, size.height());
    QLinearGradient gradiente(banda.topLeft(), banda.bottomRight());
    gradiente.setColorAt(0, QColor(0, 0, 128));
    gradiente.setColorAt(1, QColor(40, 90, 170));
    painter.fillRect(banda, gradiente);

    painter.setPen(QPen(QColor(255, 255, 255, 60), 14));
    painter.drawEllipse(QPointF(30, size.height() - 20), 90, 90);
    painter.drawEllipse(QPointF(130, 30), 50, 50);

    painter.setPen(Qt::white);
    QFont marca(QStringLiteral("Sans Serif"));
    marca.setPixelSize(22);
    marca.setBold(true);
    painter.setFont(marca);
    painter.drawText(QRectF(0, 20, 150, 30), Qt::AlignCenter, QStringLiteral("KORVA"));

    painter.setPen(QPen(kNavy, 2));
    painter.setBrush(Qt::NoBrush);
    // The pen is 2 pixels wide and centred on the rectangle, so the inset of 1 keeps the whole
    // frame inside the pixmap.
    painter.drawRect(QRectF(1, 1, size.width() - 2, size.height() - 2));
    painter.setPen(QPen(QColor(200, 205, 225), 1));
    // Tied to the layout in the constructor: the line spans x 159 to 464, the memo's own edges,
    // and y 164 lies between the memo's bottom (161) and the button's top (169).
    painter.drawLine(QPointF(159, 164), QPointF(size.width() - 15, 164));
    return pixmap;
}

// The icon: a red disc with a white exclamation mark.
QPixmap icone(const QSize &size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 4 pixels leave room for the outline. A 53 x 57 label gives a disc of 49, placed at x 2
    // and y 4.
    const double lado = std::min(size.width(), size.height()) - 4;
    const QRectF disco((size.width() - lado) / 2, (size.height() - lado) / 2, lado, lado);
    QLinearGradient gradiente(disco.topLeft(), disco.bottomLeft());
    gradiente.setColorAt(0, QColor(235, 70, 60));
    gradiente.setColorAt(1, QColor(170, 20, 20));
    painter.setPen(QPen(QColor(120, 10, 10), 1.5));
    painter.setBrush(gradiente);
    painter.drawEllipse(disco);

    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    const QPointF centro = disco.center();
    // The mark is sized in fractions of the disc, so it scales with it: the bar runs from 18% to
    // 60% of the height and the dot is centred at 76%.
    const double largura = lado * 0.14;
    QPainterPath haste;
    haste.addRoundedRect(QRectF(centro.x() - largura / 2, disco.top() + lado * 0.18, largura, lado * 0.42),
                         largura / 2, largura / 2);
    painter.drawPath(haste);
    painter.drawEllipse(QPointF(centro.x(), disco.top() + lado * 0.76), largura * 0.65, largura * 0.65);
    return pixmap;
}

bool isEnterKey(const QKeyEvent *event)
{
    // Enter on the numeric keypad arrives with KeypadModifier set, so that flag is ignored;
    // Ctrl+Enter or Shift+Enter still do not count.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier;
}

// The error's raw message and, for support, the statement that failed when the error names one,
// after the message under a heading of its own; both masked.
QString mensagemTecnica(std::exception_ptr error)
{
    QString tecnica = OcultaSenha(tk::exceptionText(error));
    try {
        // An exception_ptr can be inspected only by rethrowing it. Errors of other types carry no
        // statement, so the empty catch below leaves the message as it is.
        std::rethrow_exception(error);
    } catch (const korva::db::Error &dbError) {
        const QString comando = OcultaSenha(QString::fromStdString(dbError.statement()).trimmed());
        // Both texts are already masked at this point, so a statement quoted in the message is
        // recognized and not repeated.
        if (!comando.isEmpty() && !tecnica.contains(comando)) {
            tecnica += QStringLiteral("\n\n****** Instrução SQL ******\n") + comando;
        }
    } catch (...) {
    }
    return tecnica;
}

// Runs an anonymous block on the module's connection through a temporary query.
void executaBloco(const QString &bloco)
{
    // The query lives just for this call; a failing block raises to the caller.
    tk::Query query;
    query.setObjectName(QStringLiteral("Q_Bloco"));
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSql({bloco});
    query.execSql();
}

}  // namespace

QString OcultaSenha(const QString &texto)
{
    // Matches a double-quoted, a single-quoted or a bare password, the last one up to a space or
    // semicolon. The closing quote is optional, so a message cut off in the middle of a password
    // is masked too.
    static const QRegularExpression senha(QStringLiteral(R"((IDENTIFIED\s+BY\s+)("[^"]*"?|'[^']*'?|[^\s;]+))"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString resultado = texto;
    // "\1" keeps the words and their spacing: "IDENTIFIED BY abc;" becomes "IDENTIFIED BY
    // ********;". The mask has a fixed length, so it does not show how long the password was, and
    // masking a text twice changes nothing.
    resultado.replace(senha, QStringLiteral("\\1********"));
    return resultado;
}

TF_Erro::TF_Erro(QWidget *parent)
    : tk::Form(parent)
{
    setObjectName(QStringLiteral("F_Erro"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(479, 208);
    setAutoFillBackground(true);
    QPalette fundoBranco = palette();
    fundoBranco.setColor(QPalette::Window, Qt::white);
    setPalette(fundoBranco);

    // Created first so that the siblings made after it are stacked above the background.
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 479, 208);
    Image1->setPixmap(fundo(Image1->size()));
    Image1->setAttribute(Qt::WA_TranslucentBackground);

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(164, 14, 53, 57);
    Image2->setPixmap(icone(Image2->size()));
    Image2->setAttribute(Qt::WA_TranslucentBackground);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = PopupMenu1->addAction(QString());
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    Fechar1 = PopupMenu1->addAction(QString());
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    Fechar1->setShortcut(QKeySequence(Qt::Key_Return));
    Fechar1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The shortcut works in the window only because the action is added to the form itself; being
    // in the popup menu is not enough.
    addAction(Fechar1);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(159, 71, 305, 90);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    // Replaces Qt's standard edit menu with a signal, which Memo1ContextMenu answers with
    // PopupMenu1.
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QFont fonteMemo(QStringLiteral("MS Sans Serif"));
    fonteMemo.setPointSize(8);
    Memo1->setFont(fonteMemo);
    QPalette textoAzul = Memo1->palette();
    textoAzul.setColor(QPalette::Text, kNavy);
    textoAzul.setColor(QPalette::Base, Qt::white);
    Memo1->setPalette(textoAzul);

    SpeedButton1 = new QPushButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(270, 169, 100, 25);
    SpeedButton1->setFlat(true);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    QFont fonteBotao = SpeedButton1->font();
    fonteBotao.setBold(true);
    SpeedButton1->setFont(fonteBotao);
    QPalette botaoAzul = SpeedButton1->palette();
    botaoAzul.setColor(QPalette::ButtonText, kNavy);
    SpeedButton1->setPalette(botaoAzul);

    tk::connectGuarded(SpeedButton1, &QPushButton::clicked, this, &TF_Erro::SpeedButton1Click);
    tk::connectGuarded(Fechar1, &QAction::triggered, this, &TF_Erro::SpeedButton1Click);
    tk::connectGuarded(Copiarinformaestcnicas1, &QAction::triggered, this, &TF_Erro::Copiarinformaestcnicas1Click);
    tk::connectGuarded(Memo1, &QWidget::customContextMenuRequested, this, &TF_Erro::Memo1ContextMenu);

    // The button and both actions have no text until this call. The keys in the table below repeat
    // the object names set above, so rename them together.
    retranslate();
    // The texts around the message; the message itself comes translated from the database.
    (new TsiLang(this, {
                           {QStringLiteral("F_Erro"), QStringLiteral("Mensagem"), QStringLiteral("Mensaje"),
                            QStringLiteral("Message")},
                           {QStringLiteral("Copiarinformaestcnicas1"), QStringLiteral("Copiar informações técnicas"),
                            QStringLiteral("Copiar información técnica"), QStringLiteral("Copy technical information")},
                           {QStringLiteral("Fechar1"), QStringLiteral("Fechar"), QStringLiteral("Cerrar"),
                            QStringLiteral("Close")},
                           {QStringLiteral("SpeedButton1"), QStringLiteral("&OK"), QStringLiteral("&Aceptar"),
                            QStringLiteral("&OK")},
                       }))
        ->setObjectName(QStringLiteral("siLang_F_Erro"));
}

TF_Erro::~TF_Erro()
{
    // DestroiErro has already cleared the pointer when it destroys the window; this covers a
    // window deleted some other way.
    if (F_Erro == this) {
        F_Erro = nullptr;
    }
}

void TF_Erro::retranslate()
{
    setWindowTitle(tr("Mensagem"));
    SpeedButton1->setText(tr("&OK"));
    Copiarinformaestcnicas1->setText(tr("Copiar informações técnicas"));
    Fechar1->setText(tr("Fechar"));
}

void TF_Erro::Translate(QObject *sender, std::exception_ptr error)
{
    if (!error) {
        return;
    }
    // The modal window keeps processing events, so further errors can arrive while it is open.
    // They wait here: if B and C come while A is shown, the user sees A, B and C one after the
    // other.
    if (m_mostrando) {
        m_pendentes.push_back(error);
        return;
    }
    TrataErro(error);
    // Each entry leaves the queue before it is handled, so it cannot come up twice if TrataErro
    // raises. Errors that arrive during this loop join the same queue and are shown by it.
    while (!m_pendentes.empty()) {
        const std::exception_ptr proximo = m_pendentes.front();
        m_pendentes.pop_front();
        TrataErro(proximo);
    }
}

void TF_Erro::TrataErro(std::exception_ptr error)
{
    // An abort is a silent cancel and has to be sorted out before the message is looked at.
    try {
        std::rethrow_exception(error);
    } catch (const tk::Abort &) {
        return;
    } catch (...) {
    }
    const QString mensagem = tk::exceptionText(error);
    // This case is recognized by a marker inside the message text, so the test uses the raw
    // message, before masking or translation.
    if (mensagem.contains(QLatin1String(MarcaInconsistenciaContabil), Qt::CaseSensitive)) {
        TrataInconsistenciaContabil();
        return;
    }
    // Has to be set before the window opens, because the copy command reads it while the window is
    // shown.
    sMensagemTecnica = mensagemTecnica(error);
    TraduzMensagem(OcultaSenha(mensagem));
    if (QScreen *tela = QGuiApplication::primaryScreen()) {
        // Centres the window: with an available area of 1920 x 1080 at the origin, (959, 539)
        // minus (239, 103) puts the corner at (720, 436). Without a primary screen the position
        // stays as it was.
        move(tela->availableGeometry().center() - rect().center());
    }
    m_mostrando = true;
    // The flag has to drop on failure as well; left set, it would send later errors to the queue
    // without showing them.
    try {
        showModal();
    } catch (...) {
        m_mostrando = false;
        throw;
    }
    m_mostrando = false;
}

void TF_Erro::TraduzMensagem(const QString &mensagem)
{
    // The query has the form as parent, but the unique_ptr frees it on leaving, even when open()
    // raises.
    const auto query = std::make_unique<tk::Query>(this);
    query->setObjectName(QStringLiteral("Q_MensagemErro"));
    query->setDatabaseName(QStringLiteral("Data_Base"));
    query->setSql({QStringLiteral("select korva.pkg_erro.mensagem_erro(:1) mensagem from dual")});
    query->paramByName(QStringLiteral("1")).setAsString(mensagem);
    query->open();
    // A text the database explained is its own; one it passed through unchanged is the
    // module's, and is shown in the user's language.
    const QString explicada = query->fieldByName(QStringLiteral("mensagem"))->asString();
    Memo1->setPlainText(explicada == mensagem ? tk::traduzMensagem(explicada) : explicada);
}

void TF_Erro::TrataInconsistenciaContabil()
{
    // The pieces are joined without line breaks; the two leading spaces are what separates BEGIN
    // from the call.
    executaBloco(QStringLiteral("BEGIN") + QStringLiteral("  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;")
                 + QStringLiteral("END;"));

    // A failure on the screen is held back so that the cleanup block still runs, and is raised
    // again afterwards. If the cleanup itself fails, its error is the one that leaves.
    std::exception_ptr falha;
    try {
        const auto tela = tk::makeForm<TF_ProcessarContabilizacaoInconsistencia>();
        // Closing first makes open() read the rows afresh, after the block above has run. With no
        // rows the screen is not shown, but the cleanup still takes place.
        tela->Q_Inconsistencia->close();
        tela->Q_Inconsistencia->open();
        if (!tela->Q_Inconsistencia->isEmpty()) {
            tela->showModal();
        }
    } catch (...) {
        falha = std::current_exception();
    }

    executaBloco(QStringLiteral("BEGIN") + QStringLiteral("  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;")
                 + QStringLiteral("  DELETE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;") + QStringLiteral("END;"));
    if (falha) {
        std::rethrow_exception(falha);
    }
}

// The button, the menu's close action and the Enter key all end up here.
void TF_Erro::SpeedButton1Click()
{
    setModalResult(tk::mrOk);
}

QString TF_Erro::InformacoesTecnicas() const
{
    const QStringList linhas{
        QStringLiteral("****** Mensagem Exibida ******"),
        Memo1->toPlainText(),
        QString(),
        QStringLiteral("****** Mensagem Técnica ******"),
        sMensagemTecnica,
    };
    QString texto;
    for (const QString &linha : linhas) {
        texto += linha + QLatin1Char('\n');
    }
    return texto;
}

void TF_Erro::Copiarinformaestcnicas1Click()
{
    QGuiApplication::clipboard()->setText(InformacoesTecnicas());
}

void TF_Erro::Memo1ContextMenu(const QPoint &position)
{
    // For a scroll area such as the memo, Qt gives the position relative to the viewport, not the
    // widget, so the viewport has to map it.
    PopupMenu1->popup(Memo1->viewport()->mapToGlobal(position));
}

bool TF_Erro::formKeyPress(QKeyEvent *event)
{
    // Goes through the action so that Enter and the menu share one path. It also covers the
    // keypad's Enter, which the action's Return shortcut does not name.
    if (isEnterKey(event)) {
        Fechar1->trigger();
        return true;
    }
    return tk::Form::formKeyPress(event);
}

void CriaErro()
{
    if (F_Erro) {
        return;
    }
    auto *dialog = new TF_Erro;
    // The pointer is published only after this succeeds; if it raises, F_Erro stays null and
    // errors go to the message box. The window has no parent, so DestroiErro has to free it.
    dialog->initialize();
    F_Erro = dialog;
}

void DestroiErro()
{
    TF_Erro *dialog = F_Erro;
    // Cleared before the window is destroyed, so an error raised during the teardown does not
    // reach a half-destroyed window. A second call finds null and does nothing.
    F_Erro = nullptr;
    if (dialog) {
        dialog->destroyForm();
    }
}

void InstalaTratamentoErros()
{
    tk::setUncaughtHandler([](std::exception_ptr error) {
        // The pointer is read anew for each error, so the handler can be installed before CriaErro
        // and stay in place after DestroiErro.
        if (F_Erro) {
            F_Erro->Translate(nullptr, error);
            return;
        }
        tk::messageDlg(tk::exceptionText(error), tk::MsgType::Error, tk::MsgButtons::Ok);
    });
}
