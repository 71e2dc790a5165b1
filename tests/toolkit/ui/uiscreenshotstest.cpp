/*
 * Builds one form with the toolkit's data-bound controls and grids, shows it on two records in
 * turn and saves a picture of each as a PNG. The controls take their data from the fixture's
 * sources, so moving the query's record is what changes the picture. The checks are coarse: the
 * file must load back at the same size and hold enough colours not to be blank. How the controls
 * look is left to whoever opens the pictures.
 */
#include "uicontrolsfixture.h"

#include "toolkit/ui/uidbcontrols.h"
#include "toolkit/ui/uidbgrid.h"
#include "toolkit/ui/uiform.h"
#include "toolkit/ui/uigridview.h"

#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QSet>

using namespace tk;

namespace {

QString artifactPath(const QString &name)
{
    // mkpath also succeeds when the directory is already there, so each call may repeat it.
    QDir().mkpath(QStringLiteral(KORVA_ARTIFACTS_DIR));
    return QStringLiteral(KORVA_ARTIFACTS_DIR "/") + name;
}

// Samples every third pixel both ways, so a 1100x620 image costs 367 x 207 = 75,969 lookups. A
// single-colour image gives 1 and a null one 0.
int distinctColours(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            colours.insert(image.pixel(x, y));
        }
    }
    return int(colours.size());
}

// A sample screen holding one control of every kind, bound to the fixture's rows.
class SampleForm : public Form
{
public:
    // The controls are handed addresses of sources inside `f`, so the fixture must outlive the
    // form.
    explicit SampleForm(ControlsFixture &f)
    {
        setObjectName("F_Amostra");
        setWindowTitle("Amostra de controles");
        auto *columns = new QHBoxLayout(this);
        auto *fields = new QFormLayout;
        columns->addLayout(fields);

        // Returns the control with its concrete type, so a call can sit inside addRow or be
        // followed by setters of that class.
        auto bind = [&f](auto *control, const char *field) {
            control->setDataSource(&f.source);
            control->setDataField(field);
            return control;
        };
        fields->addRow("Nome (edit)", bind(new DBEdit(this), "NOME"));
        fields->addRow("Nome (label)", bind(new DBLabel(this), "NOME"));
        fields->addRow("", bind(new DBCheckBox("Ativo (check box)", this), "ATIVO"));
        auto *combo = new DBComboBox(this);
        combo->setItems({"U", "I"});
        fields->addRow("Tipo (combo box)", bind(combo, "TIPO"));
        auto *lookup = bind(new DBLookupComboBox(this), "COD_EMPRESA");
        lookup->setListSource(&f.companySource);
        lookup->setKeyField("CODIGO");
        lookup->setListField("NOME");
        fields->addRow("Empresa (lookup)", lookup);
        auto *radio = new DBRadioGroup("Distribuição Financeira (radio group)", this);
        // Captions and stored codes pair by position: "Por Item" stands for "I".
        radio->setItems({"Única", "Por Item"}, {"U", "I"});
        radio->setColumns(2);
        // Without a label argument the row spans both columns of the form layout.
        fields->addRow(bind(radio, "TIPO"));
        auto *memo = bind(new DBMemo(this), "OBS");
        memo->setMaxLength(200);
        memo->setFixedHeight(50);
        fields->addRow("Observação (memo)", memo);
        fields->addRow("Horário Execução (mask)", bind(new DBMaskEdit("!90:00;1; ", this), "HORA"));
        fields->addRow("Data (date edit)", bind(new DBDateEdit(this), "DATA"));
        fields->addRow("Quantidade (spin edit)", bind(new DBSpinEdit(this), "QTDE"));
        fields->addRow("Valor (numeric edit)", bind(new DBNumericEdit(this), "VALOR"));

        auto *grids = new QVBoxLayout;
        // Stretch 1 against the fields' 0 gives the grids the spare width.
        columns->addLayout(grids, 1);
        auto *plain = new DBGrid(this);
        plain->setDataSource(&f.source);
        plain->setReadOnly(true);
        grids->addWidget(plain);

        auto *view = new GridView(this);
        view->setDataSource(&f.source);
        std::vector<GridColumn> viewColumns(5);
        viewColumns[0] = {"SEL", "ATIVO", "", GridColumn::Kind::CheckBox};
        viewColumns[1] = {"ID", "ID", "Código"};
        viewColumns[2] = {"TIPO", "TIPO", "Tipo"};
        viewColumns[3] = {"NOME", "NOME", "Nome", GridColumn::Kind::Button};
        viewColumns[4] = {"HORA", "HORA", "Hora", GridColumn::Kind::DropDown};
        viewColumns[4].pickList = QStringList{"08:30", "9:30"};
        view->setColumns(viewColumns);
        view->setBands({{"Registro", 1, 1}, {"Dados", 3, 2}});
        view->setGroupColumns({"TIPO"});
        view->setAlternatingColors(Qt::white, QColor(235, 235, 235));
        view->setFooterCount("ID", "Total:,0");
        grids->addWidget(view);

        // beginUpdate has no matching endUpdate here, so this grid is still locked in both
        // pictures; the test checks that at its end.
        locked = new GridView(this);
        locked->setDataSource(&f.companySource);
        locked->beginUpdate();
        grids->addWidget(locked);
    }

    GridView *locked = nullptr;
};

} // namespace

class UiScreenshotsTest : public QObject
{
    Q_OBJECT

private slots:
    void sampleFormWithEveryControlIsSaved();
};

void UiScreenshotsTest::sampleFormWithEveryControlIsSaved()
{
    ControlsFixture f;
    SampleForm form(f);
    // Opened only after the form is bound, so the controls must pick up the data from a later
    // open.
    f.companies.open();
    f.query.open();
    form.resize(1100, 620);
    form.showModeless();
    QVERIFY(QTest::qWaitForWindowActive(&form));

    for (int row : {1, 2}) {
        // Moves the record before the grab, giving ui-sample-form-row1.png and then row2.
        f.query.setRecNo(row);
        const QImage shot = form.grab().toImage();
        const QString file = artifactPath(QStringLiteral("ui-sample-form-row%1.png").arg(row));
        QVERIFY(shot.save(file));
        QVERIFY(QImage(file).size() == shot.size());
        QVERIFY2(distinctColours(shot) > 8, "the screenshot is blank");
    }
    QVERIFY(form.locked->isLocked());
    form.close();
}

// The test class is declared in this source file, so its moc output has to be included below.
QTEST_MAIN(UiScreenshotsTest)
#include "uiscreenshotstest.moc"
