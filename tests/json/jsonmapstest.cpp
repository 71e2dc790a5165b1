#include "jsonmaps.h"

#include <QTest>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <span>

// Every allocation through operator new is counted while it is alive, so a build and free cycle
// can show that it hands back everything it took, items and lists alike.
namespace {
std::atomic<long> allocacoesVivas{0};

// A leak checker such as valgrind puts its own operator new in place of the one below; the
// counting assertions then step aside and the checker judges the same cycles instead.
bool contagemAtiva()
{
    const long antes = allocacoesVivas.load();
    // A direct call, unlike a new-expression, may not be optimised away.
    void *sonda = ::operator new(1);
    const bool ativa = allocacoesVivas.load() != antes;
    ::operator delete(sonda);
    return ativa;
}
} // namespace

void *operator new(std::size_t size)
{
    void *p = std::malloc(size == 0 ? 1 : size);
    if (!p) {
        throw std::bad_alloc();
    }
    ++allocacoesVivas;
    return p;
}

void *operator new[](std::size_t size)
{
    return ::operator new(size);
}

void operator delete(void *p) noexcept
{
    if (p) {
        --allocacoesVivas;
        std::free(p);
    }
}

void operator delete[](void *p) noexcept
{
    ::operator delete(p);
}

void operator delete(void *p, std::size_t) noexcept
{
    ::operator delete(p);
}

void operator delete[](void *p, std::size_t) noexcept
{
    ::operator delete(p);
}

namespace {

using enum TJSONTipoCampo;

struct Esperado
{
    const char *chave;
    const char *coluna;
    const char *campoAPI;
    TJSONTipoCampo tipo;
};

// Written out entry by entry, key beside column, so a slip in either shows on its own row.
constexpr Esperado kTitulo[] = {
    {"LOCAL_PAGAMENTO", "LOCAL_PAGAMENTO", "TituloLocalPagamento", tpString},
    {"CONTA_CORRENTE_DEFAULT", "CONTA_CORRENTE_DEFAULT", "CedenteContaNumero", tpString},
    {"DIGITO_CONTA_CORRENTE_DEFAULT", "DIGITO_CONTA_CORRENTE_DEFAULT", "CedenteContaNumeroDV",
     tpString},
    {"ID_ESPECIE_COBRANCA", "ID_ESPECIE_COBRANCA", "CedenteConvenioNumero", tpString},
    {"CODIGO_BANCO", "CODIGO_BANCO", "CedenteContaCodigoBanco", tpString},
    {"CNPJ_CLIENTE", "CNPJ_CLIENTE", "SacadoCPFCNPJ", tpString},
    {"EMAIL_FINANCEIRO", "EMAIL_FINANCEIRO", "SacadoEmail", tpString},
    {"ENDERECO_NUMERO_PLUGBOLETO", "ENDERECO_NUMERO_PLUGBOLETO", "SacadoEnderecoNumero", tpString},
    {"BAIRRO", "BAIRRO", "SacadoEnderecoBairro", tpString},
    {"CEP", "CEP", "SacadoEnderecoCep", tpString},
    {"CIDADE", "CIDADE", "SacadoEnderecoCidade", tpString},
    {"COMPLEMENTO_CEDENTE", "COMPLEMENTO_CEDENTE", "SacadoEnderecoComplemento", tpString},
    {"ENDERECO", "ENDERECO", "SacadoEnderecoLogradouro", tpString},
    {"SacadoEnderecoPais", "SacadoEnderecoPais", "SacadoEnderecoPais", tpString},
    {"UF", "UF", "SacadoEnderecoUf", tpString},
    {"NOME_CLIENTE", "NOME_CLIENTE", "SacadoNome", tpString},
    {"SacadoTelefone", "SacadoTelefone", "SacadoTelefone", tpString},
    {"SacadoCelular", "SacadoCelular", "SacadoCelular", tpString},
    {"DATA_EMISSAO", "DATA_EMISSAO", "TituloDataEmissao", tpString},
    {"DATA_VENCIMENTO", "DATA_VENCIMENTO", "TituloDataVencimento", tpString},
    {"NUMERO_TITULO_BANCO", "NUMERO_TITULO_BANCO", "TituloNossoNumero", tpString},
    {"NUMERO_TITULO", "NUMERO_TITULO", "TituloNumeroDocumento", tpString},
    {"VALOR", "VALOR", "TituloValor", tpMoney},
    {"ACEITE_COBRANCA", "ACEITE_COBRANCA", "TituloAceite", tpString},
    {"TituloDocEspecie", "TituloDocEspecie", "TituloDocEspecie", tpString},
    {"", "", "TituloCodDesconto", tpString},
    {"DATA_DESCONTO", "DATA_DESCONTO", "TituloDataDesconto", tpString},
    {"DESCONTO", "DESCONTO", "TituloValorDescontoTaxa", tpString},
    {"", "", "TituloCodDesconto2", tpString},
    {"", "", "TituloDataDesconto2", tpString},
    {"", "", "TituloValorDescontoTaxa2", tpString},
    {"", "", "TituloCodigoJuros", tpString},
    {"", "", "TituloDataJuros", tpString},
    {"", "", "TituloValorJuros", tpString},
    {"TituloCodigoMulta", "TituloCodigoMulta", "TituloCodigoMulta", tpString},
    {"TituloDataMulta", "TituloDataMulta", "TituloDataMulta", tpString},
    {"MULTA", "MULTA", "TituloValorMultaTaxa", tpString},
    {"TituloCodProtesto", "TituloCodProtesto", "TituloCodProtesto", tpString},
    {"DIAS_PROTESTO", "DIAS_PROTESTO", "TituloPrazoProtesto", tpString},
    {"", "", "TituloCodBaixaDevolucao", tpString},
    {"", "", "TituloPrazoBaixa", tpString},
    {"", "", "TituloSacadorAvalista", tpString},
    {"", "", "TituloSacadorAvalistaEndereco", tpString},
    {"", "", "TituloSacadorAvalistaCidade", tpString},
    {"", "", "TituloSacadorAvalistaCEP", tpString},
    {"", "", "TituloSacadorAvalistaUF", tpString},
    {"", "", "TituloInscricaoSacadorAvalista", tpString},
    {"", "", "TituloEmissaoBoleto", tpString},
    {"", "", "TituloCategoria", tpString},
    {"", "", "TituloPostagemBoleto", tpString},
    {"", "", "TituloCodEmissaoBloqueto", tpString},
    {"", "", "TituloOutrosAcrescimos", tpString},
    {"", "", "TituloInformacoesAdicionais", tpString},
    {"", "", "TituloInstrucoes", tpString},
    {"", "", "TituloParcela", tpString},
    {"", "", "TituloVariacaoCarteira", tpString},
    {"", "", "TituloCodigoReferencia", tpString},
    {"", "", "TituloTipoCobranca", tpString},
};

constexpr Esperado kImpressao[] = {
    {"TIPO_IMPRESSAO_PLUGBOLETO", "TIPO_IMPRESSAO_PLUGBOLETO", "TipoImpressao", tpInteger},
};

constexpr Esperado kCedente[] = {
    {"CedenteRazaoSocial", "", "", tpString},
    {"CedenteNomeFantasia", "", "", tpString},
    {"CedenteCPFCNPJ", "", "", tpString},
    {"CedenteEnderecoLogradouro", "", "", tpString},
    {"CedenteEnderecoNumero", "", "", tpString},
    {"CedenteEnderecoComplemento", "", "", tpString},
    {"CedenteEnderecoBairro", "", "", tpString},
    {"CedenteEnderecoCEP", "", "", tpString},
    {"CedenteEnderecoCidadeIBGE", "", "", tpString},
    {"CedenteTelefone", "", "", tpString},
    {"CedenteEmail", "", "", tpString},
};

constexpr Esperado kConta[] = {
    {"ContaCodigoBanco", "", "", tpString},
    {"ContaAgencia", "", "", tpString},
    {"ContaAgenciaDV", "", "", tpString},
    {"ContaNumero", "", "", tpString},
    {"ContaNumeroDV", "", "", tpString},
    {"ContaTipo", "", "", tpString},
    {"ContaCodigoBeneficiario", "", "", tpString},
    {"ContaCodigoEmpresa", "", "", tpString},
    {"ContaValidacaoAtiva", "", "", tpBoolean},
    {"ContaImpressaoAtualizada", "", "", tpBoolean},
};

constexpr Esperado kConvenio[] = {
    {"ConvenioNumero", "", "", tpString},
    {"ConvenioDescricao", "", "", tpString},
    {"ConvenioCarteira", "", "", tpString},
    {"ConvenioEspecie", "", "", tpString},
    {"ConvenioPadraoCNAB", "", "", tpString},
    {"ConvenioReiniciarDiariamente", "", "", tpBoolean},
    {"ConvenioNumeroRemessa", "", "", tpString},
    {"ConvenioUtilizaVan", "", "", tpBoolean},
    {"Conta", "", "", tpInteger},
    {"ConvenioDensidaDeRemessa", "", "", tpInteger},
    {"ConvenioApiId", "", "", tpString},
    {"ConvenioApiKey", "", "", tpString},
    {"ConvenioApiSecret", "", "", tpString},
    {"ConvenioEstacao", "", "", tpString},
    {"ConvenioNossoNumeroBanco", "", "", tpBoolean},
};

struct Lista
{
    const char *nome;
    TMapaJSON *const *mapa;
    std::span<const Esperado> esperado;
};

const Lista kListas[] = {
    {"MapaTitulo", &MapaTitulo, kTitulo},
    {"MapaImpressao", &MapaImpressao, kImpressao},
    {"MapaCedente", &MapaCedente, kCedente},
    {"MapaConta", &MapaConta, kConta},
    {"MapaConvenio", &MapaConvenio, kConvenio},
};

const TMapaJSON *mapaPorNome(const QString &nome)
{
    for (const Lista &lista : kListas) {
        if (nome == QLatin1String(lista.nome)) {
            return *lista.mapa;
        }
    }
    return nullptr;
}

int contaItens()
{
    int total = 0;
    for (const Lista &lista : kListas) {
        if (*lista.mapa) {
            total += (*lista.mapa)->count();
        }
    }
    return total;
}

} // namespace

Q_DECLARE_METATYPE(TJSONTipoCampo)

class JsonMapsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void typeOrdinalsAreTheServiceContract_data();
    void typeOrdinalsAreTheServiceContract();
    void eachListHoldsItsEntryCount_data();
    void eachListHoldsItsEntryCount();
    void eachEntryHasItsKeyColumnFieldAndType_data();
    void eachEntryHasItsKeyColumnFieldAndType();
    void lookupYieldsTheFirstEntryWithTheKey_data();
    void lookupYieldsTheFirstEntryWithTheKey();
    void anyKeyOfTheAccountListsYieldsAnItemWithoutNames();
    void aListKeepsRepeatedKeysAndEntriesWithoutItem();
    void buildAndFreeCyclesLeaveNothingBehind();
};

void JsonMapsTest::initTestCase()
{
    CriaMapasJSON();
}

void JsonMapsTest::cleanupTestCase()
{
    LiberaMapasJSON();
}

void JsonMapsTest::typeOrdinalsAreTheServiceContract_data()
{
    QTest::addColumn<TJSONTipoCampo>("tipo");
    QTest::addColumn<int>("ordinal");
    QTest::newRow("tpString") << tpString << 0;
    QTest::newRow("tpNumeric") << tpNumeric << 1;
    QTest::newRow("tpInteger") << tpInteger << 2;
    QTest::newRow("tpBoolean") << tpBoolean << 3;
    QTest::newRow("tpDate") << tpDate << 4;
    QTest::newRow("tpDateTime") << tpDateTime << 5;
    QTest::newRow("tpMoney") << tpMoney << 6;
}

void JsonMapsTest::typeOrdinalsAreTheServiceContract()
{
    QFETCH(TJSONTipoCampo, tipo);
    QFETCH(int, ordinal);
    QCOMPARE(static_cast<int>(tipo), ordinal);
}

void JsonMapsTest::eachListHoldsItsEntryCount_data()
{
    QTest::addColumn<QString>("lista");
    QTest::addColumn<int>("itens");
    QTest::newRow("MapaTitulo") << "MapaTitulo" << 58;
    QTest::newRow("MapaImpressao") << "MapaImpressao" << 1;
    QTest::newRow("MapaCedente") << "MapaCedente" << 11;
    QTest::newRow("MapaConta") << "MapaConta" << 10;
    QTest::newRow("MapaConvenio") << "MapaConvenio" << 15;
}

void JsonMapsTest::eachListHoldsItsEntryCount()
{
    QFETCH(QString, lista);
    QFETCH(int, itens);
    const TMapaJSON *mapa = mapaPorNome(lista);
    QVERIFY(mapa);
    QCOMPARE(mapa->count(), itens);
}

void JsonMapsTest::eachEntryHasItsKeyColumnFieldAndType_data()
{
    QTest::addColumn<QString>("lista");
    QTest::addColumn<int>("posicao");
    QTest::addColumn<QString>("chave");
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QString>("campoAPI");
    QTest::addColumn<TJSONTipoCampo>("tipo");
    for (const Lista &lista : kListas) {
        int posicao = 0;
        for (const Esperado &e : lista.esperado) {
            QTest::addRow("%s[%d] %s", lista.nome, posicao, *e.chave ? e.chave : e.campoAPI)
                << QString::fromLatin1(lista.nome) << posicao << QString::fromLatin1(e.chave)
                << QString::fromLatin1(e.coluna) << QString::fromLatin1(e.campoAPI) << e.tipo;
            ++posicao;
        }
    }
}

void JsonMapsTest::eachEntryHasItsKeyColumnFieldAndType()
{
    QFETCH(QString, lista);
    QFETCH(int, posicao);
    QFETCH(QString, chave);
    QFETCH(QString, coluna);
    QFETCH(QString, campoAPI);
    QFETCH(TJSONTipoCampo, tipo);

    const TMapaJSON *mapa = mapaPorNome(lista);
    QVERIFY(mapa);
    QVERIFY(posicao < mapa->count());
    QCOMPARE(mapa->key(posicao), chave);
    const TDeDadosParaJSON *item = mapa->item(posicao);
    QVERIFY(item);
    QCOMPARE(item->NomeColunaDataSet(), coluna);
    QCOMPARE(item->NomeColunaAPI(), campoAPI);
    QCOMPARE(item->TipoDoCampoJSON(), tipo);
}

void JsonMapsTest::lookupYieldsTheFirstEntryWithTheKey_data()
{
    QTest::addColumn<QString>("lista");
    QTest::addColumn<QString>("chave");
    QTest::addColumn<Qt::CaseSensitivity>("caixa");
    QTest::addColumn<bool>("encontra");
    QTest::addColumn<QString>("campoAPI");
    QTest::addColumn<TJSONTipoCampo>("tipo");

    QTest::newRow("money value by its column")
        << "MapaTitulo" << "VALOR" << Qt::CaseSensitive << true << "TituloValor" << tpMoney;
    QTest::newRow("empty key: first field without a column")
        << "MapaTitulo" << "" << Qt::CaseSensitive << true << "TituloCodDesconto" << tpString;
    QTest::newRow("null key behaves as the empty key")
        << "MapaTitulo" << QString() << Qt::CaseSensitive << true << "TituloCodDesconto"
        << tpString;
    QTest::newRow("column spelt like a JSON field")
        << "MapaTitulo" << "SacadoEnderecoPais" << Qt::CaseSensitive << true
        << "SacadoEnderecoPais" << tpString;
    QTest::newRow("last column of the title")
        << "MapaTitulo" << "DIAS_PROTESTO" << Qt::CaseSensitive << true << "TituloPrazoProtesto"
        << tpString;
    QTest::newRow("print type")
        << "MapaImpressao" << "TIPO_IMPRESSAO_PLUGBOLETO" << Qt::CaseSensitive << true
        << "TipoImpressao" << tpInteger;
    QTest::newRow("JSON name is not a key of the title")
        << "MapaTitulo" << "TituloValor" << Qt::CaseSensitive << false << "" << tpString;
    QTest::newRow("other letter case misses by default")
        << "MapaTitulo" << "valor" << Qt::CaseSensitive << false << "" << tpString;
    QTest::newRow("other letter case found when asked")
        << "MapaTitulo" << "valor" << Qt::CaseInsensitive << true << "TituloValor" << tpMoney;
    QTest::newRow("key with a trailing blank misses")
        << "MapaTitulo" << "VALOR " << Qt::CaseSensitive << false << "" << tpString;
    QTest::newRow("empty key in a list without one")
        << "MapaConvenio" << "" << Qt::CaseSensitive << false << "" << tpString;
}

void JsonMapsTest::lookupYieldsTheFirstEntryWithTheKey()
{
    QFETCH(QString, lista);
    QFETCH(QString, chave);
    QFETCH(Qt::CaseSensitivity, caixa);
    QFETCH(bool, encontra);
    QFETCH(QString, campoAPI);
    QFETCH(TJSONTipoCampo, tipo);

    const TMapaJSON *mapa = mapaPorNome(lista);
    QVERIFY(mapa);
    const TDeDadosParaJSON *item = mapa->find(chave, caixa);
    QCOMPARE(item != nullptr, encontra);
    QCOMPARE(mapa->indexOf(chave, caixa) >= 0, encontra);
    if (item) {
        QCOMPARE(item->NomeColunaAPI(), campoAPI);
        QCOMPARE(item->TipoDoCampoJSON(), tipo);
    }
}

void JsonMapsTest::anyKeyOfTheAccountListsYieldsAnItemWithoutNames()
{
    for (const TMapaJSON *mapa : {MapaCedente, MapaConta, MapaConvenio}) {
        QVERIFY(mapa);
        for (int i = 0; i < mapa->count(); ++i) {
            const QString chave = mapa->key(i);
            QVERIFY(!chave.isEmpty());
            const TDeDadosParaJSON *item = mapa->find(chave);
            QVERIFY2(item, qPrintable(chave));
            QCOMPARE(item, mapa->item(i));
            QVERIFY2(item->NomeColunaDataSet().isEmpty(), qPrintable(chave));
            QVERIFY2(item->NomeColunaAPI().isEmpty(), qPrintable(chave));
        }
    }
}

void JsonMapsTest::aListKeepsRepeatedKeysAndEntriesWithoutItem()
{
    TMapaJSON mapa;
    mapa.add("A", std::make_unique<TDeDadosParaJSON>("A1", "a1", tpString));
    mapa.add("B", nullptr);
    mapa.add("A", std::make_unique<TDeDadosParaJSON>("A2", "a2", tpDate));

    QCOMPARE(mapa.count(), 3);
    QCOMPARE(mapa.key(2), QString("A"));
    QCOMPARE(mapa.item(2)->NomeColunaDataSet(), QString("A2"));
    QCOMPARE(mapa.indexOf("A"), 0);
    QCOMPARE(mapa.find("A")->NomeColunaDataSet(), QString("A1"));
    QCOMPARE(mapa.indexOf("B"), 1);
    QVERIFY(!mapa.find("B"));

    mapa.clear();
    QCOMPARE(mapa.count(), 0);
    QCOMPARE(mapa.indexOf("A"), -1);
}

void JsonMapsTest::buildAndFreeCyclesLeaveNothingBehind()
{
    LiberaMapasJSON();
    for (const Lista &lista : kListas) {
        QVERIFY2(!*lista.mapa, lista.nome);
    }
    // Freeing what is already gone is harmless: unload may follow a failed load.
    LiberaMapasJSON();

    const bool contando = contagemAtiva();
    const long antes = allocacoesVivas.load();
    for (int ciclo = 0; ciclo < 3; ++ciclo) {
        CriaMapasJSON();
        QCOMPARE(contaItens(), 95);
        if (contando) {
            // 95 items and 5 lists at the very least, each its own allocation.
            QVERIFY(allocacoesVivas.load() - antes >= 100);
        }
        LiberaMapasJSON();
        QCOMPARE(contaItens(), 0);
        if (contando) {
            QCOMPARE(allocacoesVivas.load(), antes);
        }
    }

    // Building over live lists replaces them without keeping the old ones.
    CriaMapasJSON();
    const long construidos = allocacoesVivas.load();
    CriaMapasJSON();
    QCOMPARE(contaItens(), 95);
    if (contando) {
        QCOMPARE(allocacoesVivas.load(), construidos);
    }
}

QTEST_GUILESS_MAIN(JsonMapsTest)
#include "jsonmapstest.moc"
