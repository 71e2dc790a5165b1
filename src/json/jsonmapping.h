#pragma once

#include <QString>

#include <memory>
#include <vector>

// The JSON type of a field of the bank-slip registration service. The ordinals are part of the
// contract with the host's bank-slip processing, which stores and compares them.
enum class TJSONTipoCampo : int {
    tpString = 0,
    tpNumeric = 1,
    tpInteger = 2,
    tpBoolean = 3,
    tpDate = 4,
    tpDateTime = 5,
    tpMoney = 6,
};

// One mapping item: which data-set column feeds which JSON field, and as what type.
class TDeDadosParaJSON
{
public:
    TDeDadosParaJSON(const QString &ANomeColunaDataSet, const QString &ANomeColunaAPI,
                     TJSONTipoCampo ATipoDoCampoJSon);

    const QString &NomeColunaDataSet() const { return FNomeColunaDataSet; }
    void setNomeColunaDataSet(const QString &value) { FNomeColunaDataSet = value; }

    const QString &NomeColunaAPI() const { return FNomeColunaAPI; }
    void setNomeColunaAPI(const QString &value) { FNomeColunaAPI = value; }

    TJSONTipoCampo TipoDoCampoJSON() const { return FTipoDoCampoJSON; }
    void setTipoDoCampoJSON(TJSONTipoCampo value) { FTipoDoCampoJSON = value; }

private:
    QString FNomeColunaDataSet;
    QString FNomeColunaAPI;
    TJSONTipoCampo FTipoDoCampoJSON;
};

// An unsorted list of text keys, each owning one mapping item. Entries stay in the order they
// were added; a key may repeat and may be empty, so a lookup answers with the first entry whose
// key matches.
//
// Ownership: the list owns every item added to it and frees them, first to last, when it is
// cleared or destroyed. Pointers handed out by item() and find() stay valid until then.
class TMapaJSON
{
public:
    TMapaJSON() = default;
    ~TMapaJSON();

    TMapaJSON(const TMapaJSON &) = delete;
    TMapaJSON &operator=(const TMapaJSON &) = delete;

    // Appends an entry and takes the item over. A null item is accepted and kept as an entry
    // without an item, so that the positions of the other entries do not shift.
    void add(const QString &key, std::unique_ptr<TDeDadosParaJSON> item);

    int count() const { return static_cast<int>(FEntradas.size()); }

    // Both require 0 <= index < count().
    const QString &key(int index) const;
    TDeDadosParaJSON *item(int index) const;

    // Index of the first entry whose key equals key, or -1. The empty key is a key like any
    // other: it finds the first entry added without one.
    int indexOf(const QString &key, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;

    // Item of the first entry whose key equals key; null when no entry has that key.
    TDeDadosParaJSON *find(const QString &key, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;

    // Frees every item, first to last, then forgets the entries.
    void clear();

private:
    struct Entrada
    {
        QString chave;
        std::unique_ptr<TDeDadosParaJSON> item;
    };
    std::vector<Entrada> FEntradas;
};
