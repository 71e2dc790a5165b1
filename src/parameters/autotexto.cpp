/*
 * Lays out an auto-text field and runs its search and exit check against the parameter row. The
 * path starts in CriaCampoAutoTexto, which names the controls; adiciona then finds them by those
 * names, so the controls must be built before their table is handed over. A search puts the chosen
 * code into the row and goes on to verifica, the same check that leaving the edit runs. verifica
 * reads the code back from the row and writes the template's name beside it.
 */
#include "autotexto.h"

#include "parametros_detalhe.h"
#include "parametros_lista.h"

#include <data/dataroutines.h>
#include <framework/detailgrid2.h>
#include <lookup/lookuppesquisaglobal5.h>
#include <toolkit/db/datasource.h>
#include <toolkit/db/exceptions.h>
#include <toolkit/db/field.h>
#include <toolkit/db/query.h>
#include <toolkit/ui/uidbcontrols.h>
#include <toolkit/ui/uidialogs.h>
#include <toolkit/ui/uiguard.h>

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

namespace parametros {

namespace {

const char *const kNaoLocalizado = "ATENÇÃO! Auto Texto não localizado. Por favor verifique.";

bool podeFocar(const QWidget *w)
{
    return w->isEnabled() && w->isVisible() && w->focusPolicy() != Qt::NoFocus;
}

}  // namespace

// The process filter here has to match the condition verifica passes to BuscaValorCampo; if they
// differed, the dialog could offer a code that the exit check then rejects.
QString SqlAutoTexto()
{
    return QStringLiteral("SELECT ATXT.ID_AUTO_TEXTO \"Código\", ATXT.NOME \"Descrição\", ATXT.ASSUNTO \"Assunto\"\n"
                          "  FROM KORVA.AUTO_TEXTO ATXT\n"
                          " WHERE ATXT.ID_PROCESSO_NOTIFICACAO = 2\n"
                          " ORDER BY ATXT.ID_AUTO_TEXTO ASC");
}

// The object names come from `campo` because adiciona looks the controls up by them later. The
// widgets belong to `pai`, and `layout` takes over the new row.
ControlesAutoTexto CriaCampoAutoTexto(QWidget *pai, QBoxLayout *layout, tk::DataSource *fonte,
                                      const CampoAutoTexto &campo, const QString &legenda)
{
    ControlesAutoTexto c;
    auto *linha = new QHBoxLayout;
    linha->setSpacing(4);
    if (!legenda.isEmpty()) {
        auto *titulo = new QLabel(legenda, pai);
        titulo->setObjectName(QStringLiteral("lbl") + campo.edit);
        linha->addWidget(titulo);
    }
    c.edit = new tk::DBEdit(pai);
    c.edit->setObjectName(campo.edit);
    c.edit->setDataSource(fonte);
    c.edit->setDataField(campo.coluna);
    c.edit->setFixedWidth(70);
    c.botao = new QToolButton(pai);
    c.botao->setObjectName(campo.botao);
    c.botao->setAutoRaise(true);
    c.botao->setFixedSize(21, 21);
    c.botao->setText(QStringLiteral("…"));
    // Without focus on click, the cursor stays in the edit when the button is pressed, so opening
    // the search does not count as leaving the field.
    c.botao->setFocusPolicy(Qt::NoFocus);
    c.rotulo = new tk::DBLabel(pai);
    c.rotulo->setObjectName(campo.rotulo);
    c.rotulo->setDataSource(fonte);
    c.rotulo->setDataField(campo.descricao);
    c.rotulo->setHighlight(QColor(0, 0, 128));
    linha->addWidget(c.edit);
    linha->addWidget(c.botao);
    linha->addWidget(c.rotulo, 1);
    layout->addLayout(linha);
    return c;
}

// `linha` is a function and not a pointer, so the row is asked for at each use.
CamposAutoTexto::CamposAutoTexto(TF_DetailGrid2 *tela, std::function<tk::Query *()> linha)
    : QObject(tela)
    , tela_(tela)
    , linha_(std::move(linha))
{
    // daTela recognises the existing instance by this name; a different name would make it create
    // a second one on each call.
    setObjectName(QStringLiteral("CamposAutoTexto"));
}

// The screen owns the instance as its direct child. The screen's parent must be the list form,
// since the row is that form's Q_Parametros.
CamposAutoTexto &CamposAutoTexto::daTela(TF_Parametros_Materiais_Detalhe &tela)
{
    if (auto *existente = tela.findChild<CamposAutoTexto *>(QStringLiteral("CamposAutoTexto"),
                                                            Qt::FindDirectChildrenOnly)) {
        return *existente;
    }
    auto *lista = qobject_cast<TF_Parametros_Materiais *>(tela.parent());
    Q_ASSERT(lista);
    return *new CamposAutoTexto(&tela, [lista] { return lista->Q_Parametros; });
}

// Add each instance once: a second call with the same one would connect its button again, and one
// click would then search twice. An instance whose edit is not on the screen is skipped, while a
// missing button or label leaves a null pointer that the later steps test for.
void CamposAutoTexto::adiciona(const std::vector<CampoAutoTexto> &instancias)
{
    for (const CampoAutoTexto &c : instancias) {
        auto *edit = tela_->findChild<tk::DBEdit *>(c.edit);
        if (!edit) {
            continue;
        }
        Ligado l{c, edit, tela_->findChild<QToolButton *>(c.botao), tela_->findChild<tk::DBLabel *>(c.rotulo)};
        ligados_.push_back(l);
        // The handlers keep the name and not a reference to the entry, because a later call can
        // grow ligados_ and move its entries.
        const QString nome = c.edit;
        if (c.teclaF3) {
            edit->installEventFilter(this);
        }
        tela_->RegistraOnExit(edit, [this, nome] { verifica(nome); });
        if (l.botao) {
            connect(l.botao, &QToolButton::clicked, this, tk::guarded([this, nome] { pesquisa(nome); }));
        }
    }
}

// The reference points into ligados_ and holds until the next adiciona. An unregistered name
// raises an error.
const CamposAutoTexto::Ligado &CamposAutoTexto::ligado(const QString &edit) const
{
    for (const Ligado &l : ligados_) {
        if (l.campo.edit == edit) {
            return l;
        }
    }
    throw tk::DatabaseError(QStringLiteral("Campo de auto texto '%1' não registrado").arg(edit));
}

bool CamposAutoTexto::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F3) {
        for (const Ligado &l : ligados_) {
            if (l.edit == watched) {
                const QString nome = l.campo.edit;
                tk::guard([this, nome] { pesquisa(nome); });
                break;
            }
        }
    }
    // F3 is not swallowed: after the search the event still goes on to the edit.
    return QObject::eventFilter(watched, event);
}

void CamposAutoTexto::pesquisa(const QString &edit)
{
    const Ligado &l = ligado(edit);
    // isEnabled() is false also when the group holding the control is disabled.
    if (!l.edit->isEnabled() || (l.botao && !l.botao->isEnabled())) {
        return;
    }
    if (podeFocar(l.edit)) {
        l.edit->setFocus();
    }
    const tk::Variant codigo = F_PesquisaGlobal5->Open(SqlAutoTexto(), 1, 2, 3, pgWordSearch, QString());
    // A null code means nothing was chosen; the row and its description stay as they were.
    if (codigo.isNull()) {
        return;
    }
    // The code must be in the row before the check, since verifica looks the name up by the row's
    // column.
    linha_()->fieldByName(l.campo.coluna)->setValue(codigo);
    verifica(edit);
}

void CamposAutoTexto::verifica(const QString &edit)
{
    const Ligado &l = ligado(edit);
    // The description goes into the row beside the code, and the label shows it from there:
    // the row is not read again after a save, so a label set on its own would show the row's
    // old description whenever the record is shown again (after a save, on reopening), and
    // the save-time checks would judge that one.
    auto descreve = [this, &l](const tk::Variant &nome) {
        tk::Query *row = linha_();
        // The row is written while it is being edited and has the column; the label is set in
        // either case.
        if (tk::Field *descricao = row->findField(l.campo.descricao); descricao && row->isEditing()) {
            descricao->setValue(nome);
        }
        if (l.rotulo) {
            l.rotulo->setText(nome.isNull() ? QString() : nome.toString());
        }
    };
    if (l.edit->text().isEmpty()) {
        descreve(tk::Variant());
        return;
    }
    const tk::Variant nome = BuscaValorCampo(QStringLiteral("KORVA.AUTO_TEXTO"), QStringLiteral("NOME"),
                                             QStringLiteral("ID_AUTO_TEXTO"),
                                             linha_()->fieldByName(l.campo.coluna)->value(),
                                             QStringLiteral("ID_PROCESSO_NOTIFICACAO = 2"));
    if (nome.isNull()) {
        // The description is emptied before the warning, so the old name is not left beside the
        // rejected code. The code itself stays in the row.
        descreve(tk::Variant());
        tk::messageDlg(QString::fromUtf8(kNaoLocalizado), tk::MsgType::Warning, tk::MsgButtons::Ok);
        // GLinha returns normally here, so the exit goes on; G takes the focus back and aborts.
        if (l.campo.forma == FormaAutoTexto::GLinha) {
            return;
        }
        if (podeFocar(l.edit)) {
            l.edit->setFocus();
        }
        tk::abort();
    }
    descreve(tk::Variant(nome.toString()));
}

}  // namespace parametros
