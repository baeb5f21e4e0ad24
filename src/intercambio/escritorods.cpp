// The .ods writer: minizip makes the zip container, QXmlStreamWriter its parts. ODF wants
// the "mimetype" entry first and stored uncompressed, so a reader knows the file by its
// first bytes. The container is minizip's own, the one libxlsxwriter uses: QuaZip carries a
// changed copy of minizip under the same symbol names, and the two in one process call
// each other's functions.
#include "planilha.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QXmlStreamWriter>
#include <minizip/zip.h>

namespace Intercambio {

namespace {

// Namespace URIs of the ODF parts. Parte declares the first six on every part it begins; Manifest
// is used only by manifesto().
const QString Office = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString Style = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QString Text = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString Table = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString Number = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0");
const QString Fo = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");
const QString Manifest = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:manifest:1.0");
// Written twice: as the bytes of the "mimetype" entry and as the media type of the manifest's "/"
// entry, so both always carry the same text.
const QString TipoOds = QStringLiteral("application/vnd.oasis.opendocument.spreadsheet");

// A part's XML, begun with its declaration and the namespaces every part here uses.
class Parte {
public:
    // m_xml is bound to m_texto here. That works only because m_texto is declared first and so is
    // built first. The buffer must be open before the declaration is written into it.
    Parte() : m_xml(&m_texto)
    {
        m_texto.open(QIODevice::WriteOnly);
        m_xml.writeStartDocument();
        // These namespaces are declared before any element is open, so the writer puts them on the
        // next start element, the part's root. Each part's elements can then use any of these
        // prefixes.
        for (const auto& [prefixo, ns] : {std::pair{"office", Office},
                                          {"style", Style},
                                          {"text", Text},
                                          {"table", Table},
                                          {"number", Number},
                                          {"fo", Fo}})
            m_xml.writeNamespace(ns, QString::fromLatin1(prefixo));
    }
    QXmlStreamWriter& xml() { return m_xml; }
    // Closes whatever is still open and returns the part's bytes. Call it once, after the root
    // element has been written.
    QByteArray texto()
    {
        m_xml.writeEndDocument();
        return m_texto.data();
    }

private:
    QBuffer m_texto;
    QXmlStreamWriter m_xml;
};

// The style of a cell: its number format and weight.
struct Estilo {
    // An empty formato means no number format. The defaulted == compares both fields, so indexOf
    // in conteudo treats two cells as sharing a style only when format and weight both match.
    std::optional<FormatoNumero> formato;
    bool destaque;
    friend bool operator==(const Estilo&, const Estilo&) = default;
};

// Builds content.xml. Each distinct (formato, destaque) pair gets one index i and is written as
// cell style "ce{i+1}". When it has a format, it also gets number style "N{i+1}". For example,
// cells that are bold, then two-decimal, then bold again get ce1, ce2, ce1, and only N2 exists.
QByteArray conteudo(const Pasta& pasta)
{
    QList<Estilo> estilos;
    // A linear search of the styles met so far, appending on a miss. The first pass fills the
    // list; in the body pass every style is already there, so the call only finds the name.
    const auto estiloDe = [&estilos](const Celula& c) {
        const Estilo e{c.formato, c.destaque};
        qsizetype i = estilos.indexOf(e);
        if (i < 0) {
            i = estilos.size();
            estilos << e;
        }
        return QStringLiteral("ce%1").arg(i + 1);
    };
    // the styles first, as the part lists them before the body
    for (const Folha& f : pasta.folhas)
        for (const QList<Celula>& l : f.linhas)
            for (const Celula& c : l)
                if (c.formato || c.destaque)
                    estiloDe(c);

    Parte p;
    QXmlStreamWriter& x = p.xml();
    x.writeStartElement(Office, QStringLiteral("document-content"));
    x.writeAttribute(Office, QStringLiteral("version"), QStringLiteral("1.2"));
    x.writeStartElement(Office, QStringLiteral("automatic-styles"));
    // Every style must be written here, inside automatic-styles, before the body refers to it.
    // That is why the style list is complete before this loop starts.
    for (qsizetype i = 0; i < estilos.size(); ++i) {
        const Estilo& e = estilos[i];
        // The number style shares the cell style's index, so N names skip the indexes of styles
        // that are weight only.
        if (e.formato) {
            x.writeStartElement(Number, QStringLiteral("number-style"));
            x.writeAttribute(Style, QStringLiteral("name"), QStringLiteral("N%1").arg(i + 1));
            x.writeEmptyElement(Number, QStringLiteral("number"));
            // Both counts equal casas, so trailing zeros show: with casas 2, the value 5 appears
            // as 5.00. min-integer-digits 1 keeps a leading zero, so 0.5 appears as 0.50.
            x.writeAttribute(Number, QStringLiteral("decimal-places"), QString::number(e.formato->casas));
            x.writeAttribute(Number, QStringLiteral("min-decimal-places"), QString::number(e.formato->casas));
            x.writeAttribute(Number, QStringLiteral("min-integer-digits"), QStringLiteral("1"));
            if (e.formato->milhar)
                x.writeAttribute(Number, QStringLiteral("grouping"), QStringLiteral("true"));
            x.writeEndElement();
        }
        x.writeStartElement(Style, QStringLiteral("style"));
        x.writeAttribute(Style, QStringLiteral("name"), QStringLiteral("ce%1").arg(i + 1));
        x.writeAttribute(Style, QStringLiteral("family"), QStringLiteral("table-cell"));
        if (e.formato)
            x.writeAttribute(Style, QStringLiteral("data-style-name"), QStringLiteral("N%1").arg(i + 1));
        if (e.destaque) {
            x.writeEmptyElement(Style, QStringLiteral("text-properties"));
            x.writeAttribute(Fo, QStringLiteral("font-weight"), QStringLiteral("bold"));
        }
        x.writeEndElement();
    }
    x.writeEndElement(); // automatic-styles

    x.writeStartElement(Office, QStringLiteral("body"));
    x.writeStartElement(Office, QStringLiteral("spreadsheet"));
    for (const Folha& f : pasta.folhas) {
        x.writeStartElement(Table, QStringLiteral("table"));
        x.writeAttribute(Table, QStringLiteral("name"), f.nome);
        // Starts at 1 so a sheet with no rows still declares one column. Otherwise the repeat
        // count is the longest row's cell count, e.g. rows of 2 and 5 cells give 5. Shorter rows
        // are not padded.
        qsizetype colunas = 1;
        for (const QList<Celula>& l : f.linhas)
            colunas = std::max(colunas, l.size());
        x.writeEmptyElement(Table, QStringLiteral("table-column"));
        x.writeAttribute(Table, QStringLiteral("number-columns-repeated"), QString::number(colunas));
        for (const QList<Celula>& l : f.linhas) {
            x.writeStartElement(Table, QStringLiteral("table-row"));
            for (const Celula& c : l) {
                x.writeStartElement(Table, QStringLiteral("table-cell"));
                if (c.formato || c.destaque)
                    x.writeAttribute(Table, QStringLiteral("style-name"), estiloDe(c));
                // Numbers carry their value in the attribute. Any other non-null value becomes a
                // string with one text:p per line, so "a\nb" makes two paragraphs. A null value
                // leaves the cell with a style at most and no value type.
                if (numeroDe(c.valor)) {
                    x.writeAttribute(Office, QStringLiteral("value-type"), QStringLiteral("float"));
                    x.writeAttribute(Office, QStringLiteral("value"), textoDoNumero(c.valor));
                } else if (!c.valor.isNull()) {
                    x.writeAttribute(Office, QStringLiteral("value-type"), QStringLiteral("string"));
                    for (const QString& paragrafo : c.valor.toString().split(u'\n'))
                        x.writeTextElement(Text, QStringLiteral("p"), paragrafo);
                }
                x.writeEndElement();
            }
            x.writeEndElement();
        }
        x.writeEndElement();
    }
    x.writeEndElement(); // spreadsheet
    x.writeEndElement(); // body
    x.writeEndElement(); // document-content
    return p.texto();
}

// styles.xml holds only a default cell style. All formatting lives in content.xml's automatic
// styles.
QByteArray estilos()
{
    Parte p;
    QXmlStreamWriter& x = p.xml();
    x.writeStartElement(Office, QStringLiteral("document-styles"));
    x.writeAttribute(Office, QStringLiteral("version"), QStringLiteral("1.2"));
    x.writeStartElement(Office, QStringLiteral("styles"));
    x.writeEmptyElement(Style, QStringLiteral("default-style"));
    x.writeAttribute(Style, QStringLiteral("family"), QStringLiteral("table-cell"));
    x.writeEndElement();
    x.writeEndElement();
    return p.texto();
}

// Written with its own writer because the manifest uses only its own namespace, not the ones Parte
// declares. The "/" entry alone carries the version, and its media type names the package.
QByteArray manifesto()
{
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    QXmlStreamWriter x(&b);
    x.writeStartDocument();
    x.writeNamespace(Manifest, QStringLiteral("manifest"));
    x.writeStartElement(Manifest, QStringLiteral("manifest"));
    x.writeAttribute(Manifest, QStringLiteral("version"), QStringLiteral("1.2"));
    const auto entrada = [&x](const QString& caminho, const QString& tipo) {
        x.writeEmptyElement(Manifest, QStringLiteral("file-entry"));
        x.writeAttribute(Manifest, QStringLiteral("full-path"), caminho);
        if (caminho == u"/")
            x.writeAttribute(Manifest, QStringLiteral("version"), QStringLiteral("1.2"));
        x.writeAttribute(Manifest, QStringLiteral("media-type"), tipo);
    };
    entrada(QStringLiteral("/"), TipoOds);
    entrada(QStringLiteral("content.xml"), QStringLiteral("text/xml"));
    entrada(QStringLiteral("styles.xml"), QStringLiteral("text/xml"));
    x.writeEndElement();
    x.writeEndDocument();
    return b.data();
}

class EscritorOds : public Escritor {
public:
    QString grava(const Pasta& pasta, const QString& caminho) const override
    {
        // APPEND_STATUS_CREATE starts a new archive at the path. encodeName turns the path into
        // the bytes the file system expects.
        zipFile zip = zipOpen(QFile::encodeName(caminho).constData(), APPEND_STATUS_CREATE);
        if (!zip)
            return QStringLiteral("não foi possível criar o arquivo");
        // The order is the order in the zip. "mimetype" must come first and be stored
        // uncompressed, so its text sits at a fixed place near the start of the file.
        const struct {
            const char* nome;
            QByteArray dados;
            bool comprime;
        } partes[] = {
            {"mimetype", TipoOds.toLatin1(), false},
            {"META-INF/manifest.xml", manifesto(), true},
            {"styles.xml", estilos(), true},
            {"content.xml", conteudo(pasta), true},
        };
        zip_fileinfo info{};
        const QDateTime agora = QDateTime::currentDateTime();
        // tm_zip counts months from 0, hence month() - 1. The other fields are taken as they are,
        // in local time, and every entry gets the same stamp.
        info.tmz_date = {uInt(agora.time().second()), uInt(agora.time().minute()),    uInt(agora.time().hour()),
                         uInt(agora.date().day()),    uInt(agora.date().month() - 1), uInt(agora.date().year())};
        QString erro;
        for (const auto& parte : partes) {
            // Method 0 with level 0 stores the entry as it is; the other parts are deflated at
            // zlib's default level.
            int r = zipOpenNewFileInZip(zip, parte.nome, &info, nullptr, 0, nullptr, 0, nullptr,
                                        parte.comprime ? Z_DEFLATED : 0, parte.comprime ? Z_DEFAULT_COMPRESSION : 0);
            if (r == ZIP_OK)
                r = zipWriteInFileInZip(zip, parte.dados.constData(), unsigned(parte.dados.size()));
            // The entry is closed even after a failed open or write, and the first error of the
            // three is the one kept.
            if (const int f = zipCloseFileInZip(zip); r == ZIP_OK)
                r = f;
            if (r != ZIP_OK) {
                erro = QStringLiteral("não foi possível gravar %1 (erro %2 do zip)")
                           .arg(QString::fromLatin1(parte.nome))
                           .arg(r);
                break;
            }
        }
        // zipClose always runs, so the file handle is released even after an error. Its failure is
        // reported only when nothing failed before. An empty string means the whole file was
        // written.
        if (const int r = zipClose(zip, nullptr); r != ZIP_OK && erro.isEmpty())
            erro = QStringLiteral("não foi possível fechar o arquivo (erro %1 do zip)").arg(r);
        return erro;
    }
};

} // namespace

// The writer keeps no state, so each call returns an independent one.
std::unique_ptr<Escritor> escritorOds()
{
    return std::make_unique<EscritorOds>();
}

} // namespace Intercambio
