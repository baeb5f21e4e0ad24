// The .xlsx reader: the workbook's sheets and their parts found through its relationships,
// each sheet's XML read as it unpacks. Elements are matched by local name, so a workbook
// saved as "Strict Open XML" reads the same.
#include "leitorinterno.h"

#include <QDate>
#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QTime>

namespace Intercambio::Leitura {

namespace {

// A relationship target as a path inside the package. One starting with '/' is taken from the
// package root without the slash; any other is relative to xl/ and cleaned, so
// "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml" and "../docProps/x.xml" becomes
// "docProps/x.xml".
QString caminhoDaParte(const QString& alvo)
{
    if (alvo.startsWith(u'/'))
        return alvo.mid(1);
    return QDir::cleanPath(QStringLiteral("xl/") + alvo);
}

// Only "1" and "true" count as true; "0", "false", an absent attribute and anything else are
// false.
bool verdadeiro(QStringView v)
{
    return v == u"1" || v == u"true";
}

// A number format that shows a date or a time: Excel's built-in ones, or a code with day,
// month, year, hour or second outside quoted text, brackets ("[Red]", "[$-416]") and the
// characters escaped by \, _ and *.
bool formatoDeData(int id, const QString& codigo)
{
    // The built-in ids are decided by id alone, whatever codigo holds; any other id is judged by
    // scanning its code.
    if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47))
        return true;
    for (qsizetype i = 0; i < codigo.size(); ++i) {
        const QChar c = codigo[i];
        // Quoted text and bracketed sections are jumped over to their closing mark, so "0
        // \"dias\"" is not a date. An unclosed quote or bracket ends the scan as not a date.
        if (c == u'"') {
            i = codigo.indexOf(u'"', i + 1);
            if (i < 0)
                return false;
        } else if (c == u'[') {
            i = codigo.indexOf(u']', i + 1);
            if (i < 0)
                return false;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
        } else if (QStringView(u"dmyhsDMYHS").contains(c)) {
            return true;
        }
    }
    return false;
}

// A date serial as ISO 8601: days since 1900 (or 1904), the fraction the time of day. The 1900
// system counts a 29 February 1900 that never was, so its serials before March are a day off.
std::optional<QString> dataDoSerial(const QString& v, bool de1904)
{
    bool ok = false;
    const double serial = v.toDouble(&ok);
    if (!ok || serial < 0 || serial > 2958465) // 9999-12-31
        return std::nullopt;
    // The whole serial is rounded to seconds before it is split, so a fraction a hair under one
    // day carries into the next date instead of giving 24:00. For example, 0.5 gives 43200 s: day
    // 0, rest 43200.
    const qint64 segundos = qRound64(serial * 86400);
    const qint64 dias = segundos / 86400;
    const int resto = int(segundos % 86400);
    const QTime hora = QTime(0, 0).addSecs(resto);
    // A serial under one day is a time of day with no date, in either date system: 0.5 gives
    // "12:00:00".
    if (dias == 0)
        return hora.toString(Qt::ISODate);
    // Traced for the 1900 system: serial 1 gives 1899-12-31 + 1 = 1900-01-01, serial 61 gives
    // 1899-12-30 + 61 = 1900-03-01, and serial 60, the day that never was, lands on 1900-02-28. In
    // the 1904 system, serial 1 gives 1904-01-02.
    const QDate base = de1904 ? QDate(1904, 1, 1) : dias < 60 ? QDate(1899, 12, 31) : QDate(1899, 12, 30);
    const QDate data = base.addDays(dias);
    // Whole days give a bare date such as "1900-01-01". Otherwise the date and time are joined:
    // serial 1.25 gives "1900-01-01T06:00:00".
    if (resto == 0)
        return data.toString(Qt::ISODate);
    return QDateTime(data, hora).toString(Qt::ISODate);
}

// "C12" as column 2 (from 0) and row 12; false when it is not a reference.
bool referencia(QStringView r, int& coluna, int& linha)
{
    qsizetype i = 0;
    int c = 0;
    // Letters are read as a base-26 number with A=1, so "AB3" gives 1*26+2 = 28, which is column
    // 27. Only upper-case letters are taken, and the loop gives up as soon as the running value
    // exceeds ColunasMaximas.
    for (; i < r.size() && r[i] >= u'A' && r[i] <= u'Z'; ++i) {
        c = c * 26 + (r[i].unicode() - u'A' + 1);
        if (c > ColunasMaximas)
            return false;
    }
    // No letters (as in "12"), or no positive whole row after them (as in "C0" or "C1x"), is not a
    // reference. In those cases coluna and linha are left as they were.
    if (i == 0)
        return false;
    bool ok = false;
    const int l = r.mid(i).toInt(&ok);
    if (!ok || l < 1)
        return false;
    coluna = c - 1;
    linha = l;
    return true;
}

// A merged range with inclusive ends, rows counted from 1 and columns from 0, as referencia gives
// them.
struct Area {
    int linha1, coluna1, linha2, coluna2;
};

// Opening the reader reads only the sheet list. Shared strings and styles wait for the first le,
// and each le reads the sheet's part twice.
class LeitorXlsx : public Leitor {
public:
    explicit LeitorXlsx(std::unique_ptr<Zip> zip) : m_zip(std::move(zip))
    {
        QHash<QString, QString> folhas; // relationship id → part
        QXmlStreamReader rels(m_zip->le(QStringLiteral("xl/_rels/workbook.xml.rels")));
        // Only relationships whose type ends in "/worksheet" enter folhas, so a sheet entry of
        // workbook.xml pointing at any other kind of part finds no id and is left out. The
        // shared-strings and styles targets replace the default paths when present.
        while (!rels.atEnd()) {
            if (rels.readNext() != QXmlStreamReader::StartElement || rels.name() != u"Relationship")
                continue;
            const QXmlStreamAttributes a = rels.attributes();
            const QStringView tipo = a.value(QLatin1String("Type"));
            const QString parte = caminhoDaParte(a.value(QLatin1String("Target")).toString());
            if (tipo.endsWith(u"/worksheet"))
                folhas.insert(a.value(QLatin1String("Id")).toString(), parte);
            else if (tipo.endsWith(u"/sharedStrings"))
                m_textosParte = parte;
            else if (tipo.endsWith(u"/styles"))
                m_estilosParte = parte;
        }
        // Sheets are kept in the order workbook.xml lists them. m_nomes and m_partes grow
        // together, so index i of one names the part at index i of the other.
        QXmlStreamReader wb(m_zip->le(QStringLiteral("xl/workbook.xml")));
        while (!wb.atEnd()) {
            if (wb.readNext() != QXmlStreamReader::StartElement)
                continue;
            const QXmlStreamAttributes a = wb.attributes();
            if (wb.name() == u"workbookPr") {
                m_1904 = verdadeiro(a.value(QLatin1String("date1904")));
            } else if (wb.name() == u"sheet") {
                // r:id, in whichever namespace the relationships have (transitional or strict)
                for (const QXmlStreamAttribute& at : a)
                    if (at.name() == u"id" && at.namespaceUri().endsWith(u"relationships")
                        && folhas.contains(at.value().toString())) {
                        m_nomes << a.value(QLatin1String("name")).toString();
                        m_partes << folhas.value(at.value().toString());
                    }
            }
        }
        // A stream reader reports atEnd once it has an error, so both loops above stop there. An
        // error in either file refuses the workbook, with the workbook's message preferred.
        if (wb.hasError() || rels.hasError())
            throw danificada(m_zip->caminho(), QStringLiteral("a lista das folhas não pode ser lida (%1)")
                                                   .arg(wb.hasError() ? wb.errorString() : rels.errorString()));
    }

    QString descricao() const override { return QStringLiteral("Planilha do Excel (.xlsx)"); }
    QStringList folhas() const override { return m_nomes; }

    void le(int folha, const std::function<bool(int, const QList<CelulaLida>&)>& porLinha) override
    {
        // Shared strings and cell styles are workbook-wide and are read once, on the first le,
        // whichever sheet it asks for. Later calls reuse m_textos and m_estiloData.
        if (!m_comuns) {
            leTextos();
            leEstilos();
            m_comuns = true;
        }
        // An index outside m_partes is handed to semAFolha with the file's path.
        if (folha < 0 || folha >= m_partes.size())
            semAFolha(m_zip->caminho(), folha);
        const QString parte = m_partes[folha];
        // the merged areas are written after the cells: a first pass finds them
        QList<Area> areas = primeiraPassada(parte);
        // Sorting by first row lets the loop below open areas in a single forward walk as row
        // numbers grow.
        std::sort(areas.begin(), areas.end(), [](const Area& a, const Area& b) { return a.linha1 < b.linha1; });
        qsizetype proximaArea = 0;
        QList<Area> abertas;

        Linhas linhas(porLinha);
        XmlDaEntrada x(*m_zip, parte, LimiteFolha);
        QXmlStreamReader& xml = x.xml();
        int numero = 0;
        for (;;) {
            const QXmlStreamReader::TokenType t = x.proximo();
            if (t == QXmlStreamReader::EndDocument || (t == QXmlStreamReader::EndElement && xml.name() == u"sheetData"))
                return;
            if (t != QXmlStreamReader::StartElement || xml.name() != u"row")
                continue;
            bool ok = false;
            const int r = xml.attributes().value(QLatin1String("r")).toInt(&ok);
            // A row without a usable r is taken as the one after the last; if the first row lacks
            // it, it is row 1.
            numero = ok ? r : numero + 1;
            QList<CelulaLida> celulas = linha(x);
            // Example: B2:C3 is {2,1,3,2}. At row 2 it opens and C2 is marked merged, while B2,
            // its top-left, keeps its value. At row 3, B3 and C3 are marked. At row 4 it is
            // dropped. Rows absent from the file are never visited, so they get no marks.
            while (proximaArea < areas.size() && areas[proximaArea].linha1 <= numero)
                abertas << areas[proximaArea++];
            abertas.removeIf([numero](const Area& a) { return a.linha2 < numero; });
            for (const Area& a : std::as_const(abertas))
                for (int c = a.coluna1; c <= a.coluna2; ++c)
                    if (numero != a.linha1 || c != a.coluna1) {
                        // A marked column past the row's last cell extends the list, leaving
                        // default cells in between.
                        if (celulas.size() <= c)
                            celulas.resize(c + 1);
                        celulas[c] = {CelulaLida::Tipo::Mesclada, {}};
                    }
            // When entrega answers false, reading stops without parsing the rest of the sheet.
            if (!linhas.entrega(numero, celulas))
                return;
        }
    }

private:
    // The text of a rich string (<si> or <is>): its runs' <t>, without the phonetic guides,
    // and the characters XML cannot carry written back from Excel's "_x000D_".
    static QString textoRico(XmlDaEntrada& x)
    {
        // Text without "_x" is returned as read. Otherwise each "_x" with four hex digits and "_"
        // becomes that one character, so "A_x0009_B" becomes A, a tab, B. A "_x" that does not
        // match stays as written.
        const QString t = trechos(x);
        if (!t.contains(u"_x"))
            return t;
        static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
        QString r;
        qsizetype de = 0;
        for (QRegularExpressionMatchIterator i = escape.globalMatch(t); i.hasNext();) {
            const QRegularExpressionMatch m = i.next();
            r += QStringView(t).mid(de, m.capturedStart() - de);
            r += QChar(m.captured(1).toUShort(nullptr, 16));
            de = m.capturedEnd();
        }
        return r += QStringView(t).mid(de);
    }

    static QString trechos(XmlDaEntrada& x)
    {
        QString t;
        // nivel counts the elements open since the one the reader is on. Each start other than t
        // and rPh (an r, an rPr) adds one and each end takes one away, so the loop stops at the
        // end of that <si> or <is>. The <t> texts of all runs are joined in order.
        for (int nivel = 1; nivel > 0;) {
            switch (x.proximo()) {
            case QXmlStreamReader::StartElement:
                if (x.xml().name() == u"t")
                    t += x.texto();
                else if (x.xml().name() == u"rPh")
                    x.pulaElemento();
                else
                    ++nivel;
                break;
            case QXmlStreamReader::EndElement: --nivel; break;
            default: break;
            }
        }
        return t;
    }

    void leTextos()
    {
        // Without a shared-string part, m_textos stays empty, and any later cell of type "s" is
        // refused as naming a text that does not exist.
        if (m_textosParte.isEmpty() || !m_zip->tem(m_textosParte.toUtf8().constData()))
            return;
        XmlDaEntrada x(*m_zip, m_textosParte, LimiteParte);
        // Each <si>, in order, takes the next index, which is the number a cell of type "s" holds.
        while (x.proximo() != QXmlStreamReader::EndDocument)
            if (x.xml().isStartElement() && x.xml().name() == u"si")
                m_textos << textoRico(x);
    }

    void leEstilos()
    {
        if (m_estilosParte.isEmpty() || !m_zip->tem(m_estilosParte.toUtf8().constData()))
            return;
        // Codes are stored as they come; the styles schema puts numFmts before cellXfs, so each xf
        // finds its custom code already present.
        QHash<int, QString> codigos;
        bool emXfs = false;
        XmlDaEntrada x(*m_zip, m_estilosParte, LimiteParte);
        QXmlStreamReader& xml = x.xml();
        for (QXmlStreamReader::TokenType t = x.proximo(); t != QXmlStreamReader::EndDocument; t = x.proximo()) {
            // Only xf elements inside cellXfs are taken. Those of cellStyleXfs are not what a
            // cell's s names, and taking them would shift every index.
            if (t == QXmlStreamReader::EndElement && xml.name() == u"cellXfs")
                emXfs = false;
            if (t != QXmlStreamReader::StartElement)
                continue;
            const QXmlStreamAttributes a = xml.attributes();
            if (xml.name() == u"numFmt")
                codigos.insert(a.value(QLatin1String("numFmtId")).toInt(),
                               a.value(QLatin1String("formatCode")).toString());
            else if (xml.name() == u"cellXfs")
                emXfs = true;
            else if (emXfs && xml.name() == u"xf") {
                // A missing numFmtId reads as 0. A built-in id has no entry in codigos, so it is
                // judged by id alone.
                const int id = a.value(QLatin1String("numFmtId")).toInt();
                m_estiloData << formatoDeData(id, codigos.value(id));
            }
        }
    }

    // The sheet's merged areas. It counts the rows with a value on the way, so that a sheet
    // too long is refused before its first row is handed on.
    QList<Area> primeiraPassada(const QString& parte)
    {
        QList<Area> areas;
        XmlDaEntrada x(*m_zip, parte, LimiteFolha);
        QXmlStreamReader& xml = x.xml();
        // comValor counts rows with at least one <v> or <is>; contada makes a row count once,
        // however many values it has.
        int comValor = 0;
        bool contada = false;
        for (QXmlStreamReader::TokenType t = x.proximo(); t != QXmlStreamReader::EndDocument; t = x.proximo()) {
            // Nothing after mergeCells is used, so the pass stops there instead of reading the
            // rest of the part.
            if (t == QXmlStreamReader::EndElement && xml.name() == u"mergeCells")
                break;
            if (t != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == u"row") {
                contada = false;
            } else if (!contada && (xml.name() == u"v" || xml.name() == u"is")) {
                contada = true;
                // The check runs as the count grows, so linhasDemais is reached in this pass,
                // before the second pass hands on any row.
                if (++comValor > LinhasMaximas + 1)
                    linhasDemais();
            }
            if (xml.name() != u"mergeCell")
                continue;
            // "B2:C3" becomes {2,1,3,2}. A ref without a colon, with an end that is not a
            // reference, or with its ends in reverse order is dropped.
            const QStringView ref = xml.attributes().value(QLatin1String("ref"));
            const qsizetype doisPontos = ref.indexOf(u':');
            Area a{};
            if (doisPontos > 0 && referencia(ref.left(doisPontos), a.coluna1, a.linha1)
                && referencia(ref.mid(doisPontos + 1), a.coluna2, a.linha2) && a.linha1 <= a.linha2
                && a.coluna1 <= a.coluna2)
                areas << a;
        }
        return areas;
    }

    // The cells of the <row> the reader is on, up to its end.
    QList<CelulaLida> linha(XmlDaEntrada& x)
    {
        QXmlStreamReader& xml = x.xml();
        QList<CelulaLida> celulas;
        for (;;) {
            const QXmlStreamReader::TokenType t = x.proximo();
            if (t == QXmlStreamReader::EndElement && xml.name() == u"row")
                return celulas;
            if (t != QXmlStreamReader::StartElement)
                continue;
            // Any child other than <c> is skipped whole.
            if (xml.name() != u"c") {
                x.pulaElemento();
                continue;
            }
            const QXmlStreamAttributes a = xml.attributes();
            // Without r, a cell takes the column after the last one stored. After skipped empty
            // cells, that is the column after the last cell with content, not after the last <c>.
            // The row part of r is read but never compared with the row's number.
            int coluna = int(celulas.size()), linhaRef = 0;
            if (a.hasAttribute(QLatin1String("r")) && !referencia(a.value(QLatin1String("r")), coluna, linhaRef))
                throw danificada(m_zip->caminho(), QStringLiteral("a referência de célula \"%1\" não é válida")
                                                       .arg(a.value(QLatin1String("r"))));
            const QString tipo = a.value(QLatin1String("t")).toString();
            const int estilo = a.value(QLatin1String("s")).toInt();
            CelulaLida celula = celulaAte(x, tipo, estilo);
            // Empty cells take no place, so the list ends at the last cell with content. resize
            // fills any gap before a stored cell with default cells.
            if (celula.tipo == CelulaLida::Tipo::Vazia)
                continue;
            if (celulas.size() <= coluna)
                celulas.resize(coluna + 1);
            celulas[coluna] = std::move(celula);
        }
    }

    // The cell <c> the reader is on, read to its end.
    CelulaLida celulaAte(XmlDaEntrada& x, const QString& tipo, int estilo)
    {
        QXmlStreamReader& xml = x.xml();
        // An absent <v> or <is> leaves its optional empty, which tells a missing element from one
        // with empty text.
        std::optional<QString> valor, inline_;
        bool formula = false;
        for (int nivel = 1; nivel > 0;) {
            switch (x.proximo()) {
            case QXmlStreamReader::StartElement:
                if (xml.name() == u"v")
                    valor = x.texto();
                else if (xml.name() == u"is")
                    inline_ = textoRico(x);
                else {
                    // Any other child is skipped whole; an <f> only records that the cell has a
                    // formula, and its text is not kept.
                    formula = formula || xml.name() == u"f";
                    x.pulaElemento();
                }
                break;
            case QXmlStreamReader::EndElement: --nivel; break;
            default: break;
            }
        }
        using T = CelulaLida::Tipo;
        // Empty text of any type reads as Vazia, so a cell holding "" is dropped like an absent
        // one.
        const auto texto = [](const QString& s) { return CelulaLida{s.isEmpty() ? T::Vazia : T::Texto, s}; };
        if (tipo == u"inlineStr")
            return texto(inline_.value_or(QString()));
        // A formula with no cached <v> becomes an error cell. A cell with neither is returned as a
        // default CelulaLida.
        if (!valor)
            return formula ? CelulaLida{T::Erro, QStringLiteral("fórmula sem valor calculado")} : CelulaLida{};
        // The shared-string index must be a whole number within m_textos: "3" with only three
        // texts read (0 to 2) throws danificada.
        if (tipo == u"s") {
            bool ok = false;
            const int i = valor->toInt(&ok);
            if (!ok || i < 0 || i >= m_textos.size())
                throw danificada(m_zip->caminho(),
                                 QStringLiteral("uma célula se refere ao texto %1, que não existe").arg(*valor));
            return texto(m_textos[i]);
        }
        if (tipo == u"str")
            return texto(*valor);
        if (tipo == u"b")
            return {T::Texto, verdadeiro(*valor) ? QStringLiteral("VERDADEIRO") : QStringLiteral("FALSO")};
        if (tipo == u"e")
            return {T::Erro, *valor};
        if (tipo == u"d")
            return {T::Data, *valor};
        // A plain number becomes a date only when its style's format shows one and the serial
        // converts. "1.5" with a date style becomes "1900-01-01T12:00:00". A style index past
        // m_estiloData reads false through QList::value, and a serial out of range stays a number.
        if (m_estiloData.value(estilo))
            if (const std::optional<QString> data = dataDoSerial(*valor, m_1904))
                return {T::Data, *data};
        // The number is passed on as the text in the file, not parsed.
        return {T::Numero, *valor};
    }

    std::unique_ptr<Zip> m_zip;
    QStringList m_nomes, m_partes;
    // These defaults stand when the relationships name no such parts.
    QString m_textosParte = QStringLiteral("xl/sharedStrings.xml");
    QString m_estilosParte = QStringLiteral("xl/styles.xml");
    bool m_1904 = false;
    // Set once leTextos and leEstilos have run, so they are not read again.
    bool m_comuns = false;
    QStringList m_textos;
    QList<bool> m_estiloData; // by the index a cell's s names
};

} // namespace

// The sheet list is read here, so a damaged list throws from this call, not from a later le.
std::unique_ptr<Leitor> leitorXlsx(std::unique_ptr<Zip> zip)
{
    return std::make_unique<LeitorXlsx>(std::move(zip));
}

} // namespace Intercambio::Leitura
