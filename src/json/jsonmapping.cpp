/*
 * Implements the mapping item and the ordered list that owns such items, with lookups that scan
 * from the front.
 */
#include "jsonmapping.h"

#include <utility>

TDeDadosParaJSON::TDeDadosParaJSON(const QString &ANomeColunaDataSet,
                                   const QString &ANomeColunaAPI,
                                   TJSONTipoCampo ATipoDoCampoJSon)
    : FNomeColunaDataSet(ANomeColunaDataSet)
    , FNomeColunaAPI(ANomeColunaAPI)
    , FTipoDoCampoJSON(ATipoDoCampoJSon)
{
}

TMapaJSON::~TMapaJSON()
{
    clear();
}

void TMapaJSON::add(const QString &key, std::unique_ptr<TDeDadosParaJSON> item)
{
    FEntradas.push_back(Entrada{key, std::move(item)});
}

const QString &TMapaJSON::key(int index) const
{
    // at() checks the range: an index of -1 casts to a huge unsigned value and throws
    // std::out_of_range instead of reading outside the vector.
    return FEntradas.at(static_cast<std::size_t>(index)).chave;
}

TDeDadosParaJSON *TMapaJSON::item(int index) const
{
    return FEntradas.at(static_cast<std::size_t>(index)).item.get();
}

int TMapaJSON::indexOf(const QString &key, Qt::CaseSensitivity cs) const
{
    for (std::size_t i = 0; i < FEntradas.size(); ++i) {
        if (FEntradas[i].chave.compare(key, cs) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

TDeDadosParaJSON *TMapaJSON::find(const QString &key, Qt::CaseSensitivity cs) const
{
    const int index = indexOf(key, cs);
    // Null can also mean that the matching entry was added without an item; indexOf() tells the
    // two cases apart.
    return index < 0 ? nullptr : item(index);
}

void TMapaJSON::clear()
{
    // std::vector leaves the order of destruction to the library; the items go first to last
    // explicitly so the release order does not depend on it.
    for (Entrada &entrada : FEntradas) {
        // After this loop the entries still exist but hold null items, so the clear() below has
        // only keys left to destroy.
        entrada.item.reset();
    }
    FEntradas.clear();
}
