// Choosing the reader by what the file holds, and the zip and XML reading the .xlsx and .ods
// readers share. The zip is read with the system's minizip, the one the writers link:
// QuaZip carries its own copy under the same symbol names.
#include "leitorinterno.h"

#include <QDir>
#include <QFile>

namespace Intercambio {

namespace Leitura {

namespace {

// Together with a content.xml entry, a mimetype entry starting with this text makes abreLeitor
// hand the zip to the .ods reader.
const QByteArray TipoOds = QByteArrayLiteral("application/vnd.oasis.opendocument.spreadsheet");
// Each Entrada::proximos call asks minizip for up to 256 * 1024 bytes, so a part is read in chunks
// and XML parsing never needs the whole part at once.
constexpr qint64 Buffer = 256 * 1024;

} // namespace

// Paths in the error messages are shown with the platform's separators.
QString nomeDoArquivo(const QString& caminho)
{
    return QDir::toNativeSeparators(caminho);
}

void abre(QFile& f)
{
    if (!f.open(QIODevice::ReadOnly))
        throw ErroLeitura(QStringLiteral("Não foi possível abrir o arquivo %1: %2")
                              .arg(nomeDoArquivo(f.fileName()), f.errorString()));
}

// Builds the error instead of throwing it, so callers write "throw danificada(...)" and the
// compiler sees the branch end.
ErroLeitura danificada(const QString& caminho, const QString& oque)
{
    return ErroLeitura(QStringLiteral("A planilha %1 está danificada: %2.").arg(nomeDoArquivo(caminho), oque));
}

void naoEPlanilha(const QString& caminho)
{
    throw ErroLeitura(
        QStringLiteral("O arquivo %1 não é uma planilha (.xlsx, .ods ou .csv).").arg(nomeDoArquivo(caminho)));
}

// folha counts from zero, and the message counts from one: folha 0 is shown as "folha 1".
void semAFolha(const QString& caminho, int folha)
{
    throw ErroLeitura(QStringLiteral("A planilha %1 não tem a folha %2.").arg(nomeDoArquivo(caminho)).arg(folha + 1));
}

// A Zip always holds an open handle, because a failed open throws here. The destructor closes the
// handle.
Zip::Zip(const QString& caminho) : m_caminho(caminho)
{
    m_zip = unzOpen64(QFile::encodeName(caminho).constData());
    if (!m_zip)
        throw danificada(caminho, QStringLiteral("o conteúdo compactado não pode ser lido"));
}

Zip::~Zip()
{
    unzClose(m_zip);
}

// In minizip the third argument 1 asks for a case-sensitive name comparison. Locating also moves
// the handle's current entry.
bool Zip::tem(const char* entrada) const
{
    return unzLocateFile(m_zip, entrada, 1) == UNZ_OK;
}

// Reads a part through Entrada, so the same size and ratio limits apply. An empty chunk marks the
// end of the part.
QByteArray Zip::le(const QString& entrada, qint64 limite)
{
    Entrada e(*this, entrada, limite);
    QByteArray tudo;
    for (QByteArray b = e.proximos(); !b.isEmpty(); b = e.proximos())
        tudo += b;
    return tudo;
}

// An Entrada opens the Zip handle's single current entry and reads it until the Entrada is
// destroyed. Parts are therefore read one at a time through a Zip.
Zip::Entrada::Entrada(Zip& zip, const QString& nome, qint64 limite) : m_zip(zip), m_nome(nome), m_limite(limite)
{
    if (unzLocateFile(m_zip.m_zip, nome.toUtf8().constData(), 1) != UNZ_OK)
        throw danificada(m_zip.m_caminho, QStringLiteral("falta a parte %1").arg(nome));
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(m_zip.m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        throw danificada(m_zip.m_caminho, QStringLiteral("a parte %1 não pode ser lida").arg(nome));
    // Bit 0 of a zip entry's flags marks it as encrypted, and such a part is refused as
    // password-protected.
    if (info.flag & 1)
        throw ErroLeitura(QStringLiteral("A planilha %1 está protegida por senha. Abra-a no programa em que foi feita "
                                         "e salve-a sem senha, como .xlsx, .ods ou .csv.")
                              .arg(nomeDoArquivo(m_zip.m_caminho)));
    m_comprimido = qint64(info.compressed_size);
    // what the header declares is refused at once; minizip unpacks no more than that (a
    // header that understates ends the part too soon), and what is read is counted all the same
    const qint64 declarado = qint64(info.uncompressed_size);
    // A compressed size of zero is taken as one so the ratio test still bounds the part. For
    // example, with 1000 compressed bytes the part may hold up to RazaoMaxima * 1000 bytes once it
    // is past RazaoDepoisDe.
    if (declarado > m_limite
        || (declarado > RazaoDepoisDe && declarado > RazaoMaxima * std::max<qint64>(m_comprimido, 1)))
        grandeDemais();
    // The entry is opened only after the checks pass, so a refused part is never unpacked.
    if (unzOpenCurrentFile(m_zip.m_zip) != UNZ_OK)
        throw danificada(m_zip.m_caminho, QStringLiteral("a parte %1 não pode ser lida").arg(nome));
}

Zip::Entrada::~Entrada()
{
    unzCloseCurrentFile(m_zip.m_zip);
}

QByteArray Zip::Entrada::proximos()
{
    QByteArray b(Buffer, Qt::Uninitialized);
    const int n = unzReadCurrentFile(m_zip.m_zip, b.data(), unsigned(b.size()));
    if (n < 0)
        throw danificada(m_zip.m_caminho, QStringLiteral("a parte %1 não pode ser descompactada").arg(m_nome));
    // The buffer is uninitialized past n, so it is cut to what minizip wrote. An n of zero gives
    // the empty array that marks the end of the part.
    b.truncate(n);
    m_lidos += n;
    if (m_lidos > m_limite || (m_lidos > RazaoDepoisDe && m_lidos > RazaoMaxima * std::max<qint64>(m_comprimido, 1)))
        grandeDemais();
    return b;
}

// m_limite / MiB is integer division, so the megabytes shown are rounded down.
void Zip::Entrada::grandeDemais() const
{
    throw ErroLeitura(
        QStringLiteral("A planilha %1 não pode ser lida: a parte %2 ficaria com mais de %3 MiB descompactada, ou "
                       "cresce mais de %4 vezes ao ser descompactada, o que uma planilha não faz. O arquivo está "
                       "danificado ou não é uma planilha comum.")
            .arg(nomeDoArquivo(m_zip.m_caminho), m_nome)
            .arg(m_limite / MiB)
            .arg(RazaoMaxima));
}

XmlDaEntrada::XmlDaEntrada(Zip& zip, const QString& nome, qint64 limite)
    : m_entrada(zip, nome, limite), m_nome(nome), m_caminho(zip.caminho())
{}

// QXmlStreamReader reports PrematureEndOfDocumentError when it has run out of data. The next chunk
// is then added and reading resumes. Any other error, or the part ending first, is reported as
// damage.
QXmlStreamReader::TokenType XmlDaEntrada::proximo()
{
    for (;;) {
        const QXmlStreamReader::TokenType t = m_xml.readNext();
        if (t != QXmlStreamReader::Invalid)
            return t;
        if (m_xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
            throw danificada(m_caminho, QStringLiteral("o XML da parte %1 tem um erro (%2, linha %3)")
                                            .arg(m_nome, m_xml.errorString())
                                            .arg(m_xml.lineNumber()));
        const QByteArray b = m_entrada.proximos();
        if (b.isEmpty())
            throw danificada(m_caminho, QStringLiteral("a parte %1 termina antes do fim").arg(m_nome));
        m_xml.addData(b);
    }
}

// Called just after a StartElement. Returns the text of the element and of all its descendants
// with the inner tags dropped: <a>x<b>y</b>z</a> gives "xyz".
QString XmlDaEntrada::texto()
{
    QString t;
    for (int nivel = 1; nivel > 0;) {
        switch (proximo()) {
        case QXmlStreamReader::StartElement: ++nivel; break;
        case QXmlStreamReader::EndElement: --nivel; break;
        case QXmlStreamReader::Characters: t += m_xml.text(); break;
        default: break;
        }
    }
    return t;
}

// Uses the same depth count as texto, discarding everything up to the matching EndElement.
void XmlDaEntrada::pulaElemento()
{
    for (int nivel = 1; nivel > 0;) {
        const QXmlStreamReader::TokenType t = proximo();
        if (t == QXmlStreamReader::StartElement)
            ++nivel;
        else if (t == QXmlStreamReader::EndElement)
            --nivel;
    }
}

// After trailing empty cells are removed, an empty row also passes the none_of test. It is then
// skipped without being counted or handed on.
bool Linhas::entrega(int numero, QList<CelulaLida>& celulas)
{
    while (!celulas.isEmpty() && celulas.last().tipo == CelulaLida::Tipo::Vazia)
        celulas.removeLast();
    // a row of merged areas' covered cells alone says nothing
    if (std::none_of(celulas.cbegin(), celulas.cend(),
                     [](const CelulaLida& c) { return c.tipo != CelulaLida::Tipo::Mesclada; }))
        return true;
    // The count lets LinhasMaximas + 1 delivered rows through before throwing. Only rows that are
    // actually handed on are counted.
    if (++m_entregues > LinhasMaximas + 1)
        linhasDemais();
    return m_porLinha(numero, celulas);
}

void linhasDemais()
{
    throw ErroLeitura(QStringLiteral("A planilha tem mais de 100.000 linhas; o programa importa até 100.000."));
}

} // namespace Leitura

// Bijective base 26: 0 gives "A" and 25 gives "Z". For 26, c = 27 gives 'A', then c = 26 / 26 = 1
// gives 'A', so the result is "AA".
QString letraDaColuna(int coluna)
{
    QString l;
    for (int c = coluna + 1; c > 0; c = (c - 1) / 26)
        l.prepend(QChar(u'A' + (c - 1) % 26));
    return l;
}

// The choice is made from the first bytes and the zip's entries: a non-zip goes to CSV, a zip with
// xl/workbook.xml goes to .xlsx, and an ODS mimetype goes to .ods. Anything else throws.
std::unique_ptr<Leitor> abreLeitor(const QString& caminho)
{
    using namespace Leitura;
    QFile f(caminho);
    abre(f);
    const QByteArray inicio = f.read(8);
    f.close();
    if (inicio.isEmpty())
        throw ErroLeitura(QStringLiteral("O arquivo %1 está vazio.").arg(nomeDoArquivo(caminho)));
    // an OLE compound file: an old .xls, or an .xlsx encrypted with a password
    if (inicio == QByteArray::fromHex("D0CF11E0A1B11AE1"))
        throw ErroLeitura(QStringLiteral("O arquivo %1 está protegido por senha ou está no formato antigo do Excel "
                                         "(.xls). Abra-o no Excel ou no LibreOffice e salve-o sem senha, como "
                                         ".xlsx, .ods ou .csv.")
                              .arg(nomeDoArquivo(caminho)));
    // Every file that starts with neither zip signature goes to the CSV reader, which decides
    // whether it can read it.
    if (!inicio.startsWith("PK\x03\x04") && !inicio.startsWith("PK\x05\x06"))
        return leitorCsv(caminho);

    // The Zip is moved into the chosen reader, which keeps the handle open while it reads.
    auto zip = std::make_unique<Zip>(caminho);
    if (zip->tem("[Content_Types].xml") && zip->tem("xl/workbook.xml"))
        return leitorXlsx(std::move(zip));
    if (zip->tem("mimetype") && zip->tem("content.xml")
        && zip->le(QStringLiteral("mimetype")).trimmed().startsWith(TipoOds)) {
        // Any element named encryption-data anywhere in the manifest marks the document as
        // protected.
        if (zip->tem("META-INF/manifest.xml")) {
            QXmlStreamReader m(zip->le(QStringLiteral("META-INF/manifest.xml")));
            while (!m.atEnd())
                if (m.readNext() == QXmlStreamReader::StartElement && m.name() == u"encryption-data")
                    throw ErroLeitura(QStringLiteral("A planilha %1 está protegida por senha. Abra-a no LibreOffice e "
                                                     "salve-a sem senha, como .ods, .xlsx ou .csv.")
                                          .arg(nomeDoArquivo(caminho)));
        }
        return leitorOds(std::move(zip));
    }
    // naoEPlanilha always throws, so the function never reaches its end without returning a
    // reader.
    naoEPlanilha(caminho);
}

} // namespace Intercambio
