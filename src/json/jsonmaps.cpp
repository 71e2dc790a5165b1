/*
 * Turns fixed tables of field descriptions into five global lookup lists. CriaMapasJSON passes
 * each table through criaMapa, which builds a complete list, and trocaMapa then frees the previous
 * list and puts the new one in the global. LiberaMapasJSON frees the lists and sets the globals
 * back to null. Lists built from column tables are keyed by data-set column, the others by JSON
 * field name, so a caller must know which kind it is searching.
 */
#include "jsonmaps.h"

#include <memory>
#include <span>
#include <utility>

// These raw pointers own their lists. They are null until CriaMapasJSON has run and again after
// LiberaMapasJSON, so test them or keep to that order before use. Do not delete them directly or
// hold on to an item across a rebuild, because the rebuild frees it.
TMapaJSON *MapaTitulo = nullptr;
TMapaJSON *MapaImpressao = nullptr;
TMapaJSON *MapaCedente = nullptr;
TMapaJSON *MapaConta = nullptr;
TMapaJSON *MapaConvenio = nullptr;

namespace {

using enum TJSONTipoCampo;

// A field fed by a data-set column. The column is also the entry's key; a field that no column
// feeds has both empty, so it can only be reached by position or by the empty key.
struct CampoDeColuna
{
    const char *colunaDataSet;
    const char *campoAPI;
    TJSONTipoCampo tipo;
};

// A field known only by its JSON name, which is the entry's key; the item carries just the type.
struct CampoDaAPI
{
    const char *campoAPI;
    TJSONTipoCampo tipo;
};

// Some columns are spelt like JSON fields (SacadoEnderecoPais); they are column names all the
// same, not slips to be corrected.
constexpr CampoDeColuna kTitulo[] = {
    {"LOCAL_PAGAMENTO", "TituloLocalPagamento", tpString},
    {"CONTA_CORRENTE_DEFAULT", "CedenteContaNumero", tpString},
    {"DIGITO_CONTA_CORRENTE_DEFAULT", "CedenteContaNumeroDV", tpString},
    {"ID_ESPECIE_COBRANCA", "CedenteConvenioNumero", tpString},
    {"CODIGO_BANCO", "CedenteContaCodigoBanco", tpString},
    {"CNPJ_CLIENTE", "SacadoCPFCNPJ", tpString},
    {"EMAIL_FINANCEIRO", "SacadoEmail", tpString},
    {"ENDERECO_NUMERO_PLUGBOLETO", "SacadoEnderecoNumero", tpString},
    {"BAIRRO", "SacadoEnderecoBairro", tpString},
    {"CEP", "SacadoEnderecoCep", tpString},
    {"CIDADE", "SacadoEnderecoCidade", tpString},
    {"COMPLEMENTO_CEDENTE", "SacadoEnderecoComplemento", tpString},
    {"ENDERECO", "SacadoEnderecoLogradouro", tpString},
    {"SacadoEnderecoPais", "SacadoEnderecoPais", tpString},
    {"UF", "SacadoEnderecoUf", tpString},
    {"NOME_CLIENTE", "SacadoNome", tpString},
    {"SacadoTelefone", "SacadoTelefone", tpString},
    {"SacadoCelular", "SacadoCelular", tpString},
    {"DATA_EMISSAO", "TituloDataEmissao", tpString},
    {"DATA_VENCIMENTO", "TituloDataVencimento", tpString},
    {"NUMERO_TITULO_BANCO", "TituloNossoNumero", tpString},
    {"NUMERO_TITULO", "TituloNumeroDocumento", tpString},
    {"VALOR", "TituloValor", tpMoney},
    {"ACEITE_COBRANCA", "TituloAceite", tpString},
    {"TituloDocEspecie", "TituloDocEspecie", tpString},
    {"", "TituloCodDesconto", tpString},
    {"DATA_DESCONTO", "TituloDataDesconto", tpString},
    {"DESCONTO", "TituloValorDescontoTaxa", tpString},
    {"", "TituloCodDesconto2", tpString},
    {"", "TituloDataDesconto2", tpString},
    {"", "TituloValorDescontoTaxa2", tpString},
    {"", "TituloCodigoJuros", tpString},
    {"", "TituloDataJuros", tpString},
    {"", "TituloValorJuros", tpString},
    {"TituloCodigoMulta", "TituloCodigoMulta", tpString},
    {"TituloDataMulta", "TituloDataMulta", tpString},
    {"MULTA", "TituloValorMultaTaxa", tpString},
    {"TituloCodProtesto", "TituloCodProtesto", tpString},
    {"DIAS_PROTESTO", "TituloPrazoProtesto", tpString},
    {"", "TituloCodBaixaDevolucao", tpString},
    {"", "TituloPrazoBaixa", tpString},
    {"", "TituloSacadorAvalista", tpString},
    {"", "TituloSacadorAvalistaEndereco", tpString},
    {"", "TituloSacadorAvalistaCidade", tpString},
    {"", "TituloSacadorAvalistaCEP", tpString},
    {"", "TituloSacadorAvalistaUF", tpString},
    {"", "TituloInscricaoSacadorAvalista", tpString},
    {"", "TituloEmissaoBoleto", tpString},
    {"", "TituloCategoria", tpString},
    {"", "TituloPostagemBoleto", tpString},
    {"", "TituloCodEmissaoBloqueto", tpString},
    {"", "TituloOutrosAcrescimos", tpString},
    {"", "TituloInformacoesAdicionais", tpString},
    {"", "TituloInstrucoes", tpString},
    {"", "TituloParcela", tpString},
    {"", "TituloVariacaoCarteira", tpString},
    {"", "TituloCodigoReferencia", tpString},
    {"", "TituloTipoCobranca", tpString},
};

// Has the same row form as kTitulo, so it goes through the same criaMapa overload: looking up
// TIPO_IMPRESSAO_PLUGBOLETO gives an item that names the JSON field TipoImpressao with type
// tpInteger.
constexpr CampoDeColuna kImpressao[] = {
    {"TIPO_IMPRESSAO_PLUGBOLETO", "TipoImpressao", tpInteger},
};

// In this table and the two after it the JSON name becomes the key. Lookups are case-sensitive by
// default, so the spelling counts: CedenteEnderecoCEP is found, CedenteEnderecoCep is not.
constexpr CampoDaAPI kCedente[] = {
    {"CedenteRazaoSocial", tpString},
    {"CedenteNomeFantasia", tpString},
    {"CedenteCPFCNPJ", tpString},
    {"CedenteEnderecoLogradouro", tpString},
    {"CedenteEnderecoNumero", tpString},
    {"CedenteEnderecoComplemento", tpString},
    {"CedenteEnderecoBairro", tpString},
    {"CedenteEnderecoCEP", tpString},
    {"CedenteEnderecoCidadeIBGE", tpString},
    {"CedenteTelefone", tpString},
    {"CedenteEmail", tpString},
};

// A lookup here yields little more than a type: find("ContaValidacaoAtiva") gives an item of type
// tpBoolean whose column and field names are both empty.
constexpr CampoDaAPI kConta[] = {
    {"ContaCodigoBanco", tpString},
    {"ContaAgencia", tpString},
    {"ContaAgenciaDV", tpString},
    {"ContaNumero", tpString},
    {"ContaNumeroDV", tpString},
    {"ContaTipo", tpString},
    {"ContaCodigoBeneficiario", tpString},
    {"ContaCodigoEmpresa", tpString},
    {"ContaValidacaoAtiva", tpBoolean},
    {"ContaImpressaoAtualizada", tpBoolean},
};

// The Api* entries name the agreement's credential fields; their values come from the host at
// run time and never live here.
constexpr CampoDaAPI kConvenio[] = {
    {"ConvenioNumero", tpString},
    {"ConvenioDescricao", tpString},
    {"ConvenioCarteira", tpString},
    {"ConvenioEspecie", tpString},
    {"ConvenioPadraoCNAB", tpString},
    {"ConvenioReiniciarDiariamente", tpBoolean},
    {"ConvenioNumeroRemessa", tpString},
    {"ConvenioUtilizaVan", tpBoolean},
    {"Conta", tpInteger},
    {"ConvenioDensidaDeRemessa", tpInteger},
    {"ConvenioApiId", tpString},
    {"ConvenioApiKey", tpString},
    {"ConvenioApiSecret", tpString},
    {"ConvenioEstacao", tpString},
    {"ConvenioNossoNumeroBanco", tpBoolean},
};

// The element type of the table selects the overload and the span takes its length from the array,
// so a new row needs no count changed elsewhere. Entries keep the table's order, so a row inserted
// in the middle shifts the index of those after it.
std::unique_ptr<TMapaJSON> criaMapa(std::span<const CampoDeColuna> campos)
{
    auto mapa = std::make_unique<TMapaJSON>();
    for (const CampoDeColuna &campo : campos) {
        // fromLatin1 reads one character per byte, so a name with an accent saved as UTF-8 would
        // come out as two wrong characters; keep the table names in plain ASCII.
        const QString coluna = QString::fromLatin1(campo.colunaDataSet);
        // Rows without a column all get the empty key. In kTitulo the first of them is
        // TituloCodDesconto at index 25, so find("") returns that item, and TituloCodDesconto2 at
        // index 28 is reached only through item(28).
        mapa->add(coluna, std::make_unique<TDeDadosParaJSON>(
                              coluna, QString::fromLatin1(campo.campoAPI), campo.tipo));
    }
    return mapa;
}

std::unique_ptr<TMapaJSON> criaMapa(std::span<const CampoDaAPI> campos)
{
    auto mapa = std::make_unique<TMapaJSON>();
    for (const CampoDaAPI &campo : campos) {
        // The field name is stored only as the key. Code that walks such a list must read
        // key(index), since NomeColunaAPI() of the item is empty.
        mapa->add(QString::fromLatin1(campo.campoAPI),
                  std::make_unique<TDeDadosParaJSON>(QString(), QString(), campo.tipo));
    }
    return mapa;
}

// Takes the pointer by reference so that it can null the caller's global. A global that is already
// null is left as it is, which makes repeated release harmless.
void liberaMapa(TMapaJSON *&global)
{
    // The global is cleared before the list goes, so nothing can reach a list half freed.
    std::unique_ptr<TMapaJSON> mapa(std::exchange(global, nullptr));
    if (mapa) {
        // Frees the items; the list object itself goes when mapa leaves scope, and the clear() in
        // its destructor then finds no entries.
        mapa->clear();
    }
}

// The new list is complete before this is called, so if building it throws, the global still holds
// the old one. release() hands ownership to the raw global, and from then on liberaMapa is what
// frees it.
void trocaMapa(TMapaJSON *&global, std::unique_ptr<TMapaJSON> novo)
{
    liberaMapa(global);
    global = novo.release();
}

} // namespace

// May be called again to rebuild the lists, which invalidates every list and item pointer taken
// earlier. The globals are replaced one by one, so an exception midway leaves the earlier ones new
// and the later ones as they were.
void CriaMapasJSON()
{
    trocaMapa(MapaTitulo, criaMapa(kTitulo));
    trocaMapa(MapaImpressao, criaMapa(kImpressao));
    trocaMapa(MapaCedente, criaMapa(kCedente));
    trocaMapa(MapaConta, criaMapa(kConta));
    trocaMapa(MapaConvenio, criaMapa(kConvenio));
}

// Can be called before any list exists or twice in a row, and CriaMapasJSON can build the lists
// anew afterwards.
void LiberaMapasJSON()
{
    liberaMapa(MapaTitulo);
    liberaMapa(MapaImpressao);
    liberaMapa(MapaCedente);
    liberaMapa(MapaConta);
    liberaMapa(MapaConvenio);
}
