#include "lookupsingletons.h"

#include "lookuppesquisaglobal.h"
#include "lookuppesquisaglobal2.h"
#include "lookuppesquisaglobal5.h"
#include "lookuppesquisaglobal5report.h"

#include <QObject>

namespace lookup {

namespace {

template<typename T>
void cria(T *&global, QObject *owner)
{
    if (global) {
        return;
    }
    global = tk::makeForm<T>().release();
    if (owner) {
        // The owner is the module's application object, not a widget: the dialog stays a
        // top-level window and goes when its owner goes.
        T *dialog = global;
        QObject::connect(owner, &QObject::destroyed, dialog, [&global, dialog] {
            if (global == dialog) {
                global = nullptr;
            }
            dialog->destroyForm();
        });
    }
}

template<typename T>
void destroi(T *&global)
{
    T *dialog = global;
    global = nullptr;
    if (dialog) {
        dialog->destroyForm();
    }
}

}  // namespace

void CriaPesquisaGlobal(QObject *owner)
{
    cria(F_PesquisaGlobal, owner);
}

void CriaPesquisaGlobal2(QObject *owner)
{
    cria(F_PesquisaGlobal2, owner);
}

void CriaPesquisaGlobal5(QObject *owner)
{
    cria(F_PesquisaGlobal5, owner);
}

void CriaPesquisaGlobal5Report(QObject *owner)
{
    cria(F_PesquisaGlobal5Report, owner);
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
