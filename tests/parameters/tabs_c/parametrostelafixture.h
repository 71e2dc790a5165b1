// The detail screen's fixture with a helper to change columns of the row being edited.
#pragma once

#include "../telaparametrosfixture.h"

#include <toolkit/db/datatype.h>
#include <toolkit/db/exceptions.h>

#include <QStringList>

class TelaFixture : public TelaParametrosFixture {
public:
    using TelaParametrosFixture::altera;

    // "COL=value;COL2=value": "null" clears a column.
    void altera(const QString &valores)
    {
        for (const QString &par : valores.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString coluna = par.section(QLatin1Char('='), 0, 0).trimmed();
            const QString valor = par.section(QLatin1Char('='), 1);
            bool numero = false;
            const double n = valor.toDouble(&numero);
            if (valor == QLatin1String("null")) {
                campo(coluna)->clear();
            } else if (numero && tk::isNumericType(campo(coluna)->dataType())) {
                // Written as a number: the text form would follow the session's decimal comma.
                campo(coluna)->setAsFloat(n);
            } else {
                campo(coluna)->setAsString(valor);
            }
        }
    }
};
