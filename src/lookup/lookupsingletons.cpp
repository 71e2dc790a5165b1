/*
 * Keeps the four search dialogs as single instances behind global pointers: one template builds a
 * dialog only when its pointer is null, the other ends it and leaves the pointer ready for a new
 * creation.
 */
#include "lookupsingletons.h"

#include "lookuppesquisaglobal.h"
#include "lookuppesquisaglobal2.h"
#include "lookuppesquisaglobal5.h"
#include "lookuppesquisaglobal5report.h"


namespace lookup {

namespace {

template<typename T>
void cria(T *&global)
{
    if (global) {
        return;
    }
    global = tk::makeForm<T>().release();
}

template<typename T>
void destroi(T *&global)
{
    T *dialog = global;
    // The global is already null while destroyForm() runs, so code reached from there finds no
    // half-destroyed dialog.
    global = nullptr;
    if (dialog) {
        dialog->destroyForm();
    }
}

}  // namespace

void CriaPesquisaGlobal()
{
    cria(F_PesquisaGlobal);
}

void CriaPesquisaGlobal2()
{
    cria(F_PesquisaGlobal2);
}

void CriaPesquisaGlobal5()
{
    cria(F_PesquisaGlobal5);
}

void CriaPesquisaGlobal5Report()
{
    cria(F_PesquisaGlobal5Report);
}

void DestroiPesquisaGlobal()
{
    destroi(F_PesquisaGlobal);
}

void DestroiPesquisaGlobal2()
{
    destroi(F_PesquisaGlobal2);
}

void DestroiPesquisaGlobal5()
{
    destroi(F_PesquisaGlobal5);
}

void DestroiPesquisaGlobal5Report()
{
    destroi(F_PesquisaGlobal5Report);
}

}  // namespace lookup
