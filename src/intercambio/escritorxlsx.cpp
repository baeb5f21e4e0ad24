// The .xlsx writer: libxlsxwriter builds the package and its parts.
#include "planilha.h"

#include <QFile>
#include <QMap>
#include <xlsxwriter.h>

namespace Intercambio {

namespace {

// A cell's text: the format's limit is 32767 characters.
QByteArray utf8(const QString& texto)
{
    // The cut is made on the QString before encoding, so the limit counts QString characters and
    // not the UTF-8 bytes that libxlsxwriter receives.
    return texto.left(32767).toUtf8();
}

// Each Folha of the Pasta becomes one worksheet, in order. Each cell is written at the same row
// and column indexes it has in folha.linhas.
class EscritorXlsx : public Escritor {
public:
    // Returns an empty QString on success, otherwise a message. A refused sheet name or a failed
    // cell write is reported ahead of any error from closing.
    QString grava(const Pasta& pasta, const QString& caminho) const override
    {
        lxw_workbook* wb = workbook_new(QFile::encodeName(caminho).constData());
        if (!wb)
            return QStringLiteral("não foi possível criar a pasta de trabalho");
        // The format of each (places, grouping, bold) met, made once.
        QMap<std::tuple<int, bool, bool, bool>, lxw_format*> formatos;
        // A cell with neither a number format nor highlight gets nullptr, which is libxlsxwriter's
        // default format. bool(c.formato) is in the key so that highlight alone, key
        // (0,false,false,true), differs from a zero-place format with highlight, key
        // (0,false,true,true).
        const auto formato = [&](const Celula& c) -> lxw_format* {
            const std::tuple<int, bool, bool, bool> chave{c.formato ? c.formato->casas : 0,
                                                          c.formato && c.formato->milhar, bool(c.formato), c.destaque};
            if (!c.formato && !c.destaque)
                return nullptr;
            // The reference lets the new format be stored in the map by assigning f. QMap
            // default-constructs a missing pointer value as nullptr.
            lxw_format*& f = formatos[chave];
            if (!f) {
                // Formats belong to the workbook and are freed by workbook_close, so the map only
                // borrows them.
                f = workbook_add_format(wb);
                if (c.formato)
                    format_set_num_format(f, c.formato->codigo().toLatin1().constData());
                if (c.destaque)
                    format_set_bold(f);
            }
            return f;
        };
        QString erro;
        for (const Folha& folha : pasta.folhas) {
            // A null worksheet means libxlsxwriter refused the name. The loop stops, but the
            // workbook is still closed below.
            lxw_worksheet* ws = workbook_add_worksheet(wb, utf8(folha.nome).constData());
            if (!ws) {
                erro = QStringLiteral("nome de planilha recusado: %1").arg(folha.nome);
                break;
            }
            // Testing erro here ends the row loop as well, because the break below only leaves the
            // loop over a row's columns.
            for (qsizetype l = 0; l < folha.linhas.size() && erro.isEmpty(); ++l)
                for (qsizetype c = 0; c < folha.linhas[l].size(); ++c) {
                    const Celula& cel = folha.linhas[l][c];
                    const auto linha = lxw_row_t(l);
                    const auto coluna = lxw_col_t(c);
                    lxw_error e = LXW_NO_ERROR;
                    // A value that numeroDe turns into a double is written as a number. Any other
                    // non-null value is written as its text. A null value writes nothing, so the
                    // cell stays blank.
                    if (const std::optional<double> n = numeroDe(cel.valor))
                        e = worksheet_write_number(ws, linha, coluna, *n, formato(cel));
                    else if (!cel.valor.isNull())
                        e = worksheet_write_string(ws, linha, coluna, utf8(cel.valor.toString()).constData(),
                                                   formato(cel));
                    if (e != LXW_NO_ERROR) {
                        erro = QString::fromUtf8(lxw_strerror(e));
                        break;
                    }
                }
        }
        // Closing writes the file, and frees the workbook also after an error.
        const lxw_error e = workbook_close(wb);
        // The first error met while filling the sheets wins over the one from closing.
        if (!erro.isEmpty())
            return erro;
        return e == LXW_NO_ERROR ? QString() : QString::fromUtf8(lxw_strerror(e));
    }
};

} // namespace

std::unique_ptr<Escritor> escritorXlsx()
{
    return std::make_unique<EscritorXlsx>();
}

} // namespace Intercambio
