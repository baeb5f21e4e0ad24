#pragma once
// Test works written straight into a test database (dadosteste.h), and reports generated
// from them the way the workbench does (the tab's SELECT open, the work's OBRAS row), and the
// text of PDFs as pdftotext reads it.

#include "dadosteste.h"
#include "fb.h"
#include "registro.h"
#include "relatorios.h"
#include "tdm.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>
#include <algorithm>

// A work with the header fields the reports print; returns its ID.
inline int obraComCabecalho(TDM& dm, const QString& codigo, const QVariant& tipoCalculo = QVariant(),
                            const QVariant& incorporador = QStringLiteral("Construtora Alfa Ltda."))
{
    return int(novaObra(dm, codigo, tipoCalculo,
                        {{QStringLiteral("ENDERECO_OBRA"), QStringLiteral("Rua XV de Novembro, 100")},
                         {QStringLiteral("INCORPORADOR"), incorporador},
                         {QStringLiteral("PROFISSIONAL"), QStringLiteral("Eng. João Silva")},
                         {QStringLiteral("CREA"), QStringLiteral("PR-1234/D")}}));
}

inline QVariantMap linhaObra(TDM& dm, int obra)
{
    fb::Query q(dm.IBTQDX);
    q.setSql(QStringLiteral("select * from OBRAS where ID=:ID"));
    q.setParam(QStringLiteral("ID"), obra);
    q.open();
    return ReportSource::obraDe(q);
}

// Quadro II rows "Unidade 1" to "Unidade n" of the work, one of each, committed.
inline void unidadesNoQuadroII(TDM& dm, int obra, int n)
{
    for (int i = 1; i <= n; ++i)
        fb::execute(dm.IBTQDXGeral,
                    QStringLiteral("insert into QUADRO2 (ID_OBRA, ITEM, UNIDADE, COLUNA20) values (:o, :i, :u, 1)"),
                    {{QStringLiteral("o"), obra},
                     {QStringLiteral("i"), i},
                     {QStringLiteral("u"), QStringLiteral("Unidade %1").arg(i)}});
    dm.IBTQDXGeral.commit();
}

// Nothing of the page reaches below y (mm from the top): no text, rule or frame.
inline void nadaAbaixoDe(const rpt::Page& page, double y)
{
    const double limite = y + 1e-6;
    for (const rpt::Text& t : page.texts)
        QVERIFY2(t.box.bottom() <= limite, qPrintable(t.text));
    for (const rpt::Line& l : page.lines)
        QVERIFY(qMax(l.from.y(), l.to.y()) <= limite);
    for (const QRectF& r : page.boxes)
        QVERIFY(r.bottom() <= limite);
}

// The report of a table as the print-date dialog makes it.
// rodapeLivre: the foot of the last page kept clear (mm from the paper's edge), as for signing;
// *contadas, when given, the pages a counting pass over the same rows finds.
inline rpt::Document relatorio(TDM& dm, Quadro q, int obra, const QDate& data = QDate(2024, 3, 15),
                               double rodapeLivre = 0, int* contadas = nullptr)
{
    fb::Query qryQ(dm.IBTQDX);
    qryQ.setSql(Registro::info(q).select);
    qryQ.setParam(QStringLiteral("ID"), obra);
    qryQ.open();
    const auto impressao = Relatorios::doQuadro(q).cria(dm, ReportSource{q, linhaObra(dm, obra), qryQ}, data);
    impressao->report().rodapeLivre = rodapeLivre;
    if (contadas)
        *contadas = impressao->report().pageCount();
    const rpt::Document doc = impressao->gera();
    dm.qryGeral.close();
    return doc;
}

// A program's standard output (a minute at most).
inline QString saidaDe(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline QString pdfText(const QString& pdf)
{
    return saidaDe(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
}

// The characters (blanks left out) of a text, sorted.
inline QString caracteres(const QString& texto)
{
    QString c = texto;
    c.remove(QRegularExpression(QStringLiteral("\\s")));
    std::sort(c.begin(), c.end());
    return c;
}

// Page by page, the characters of a PDF's diagonal text (a watermark), sorted: what pdftotext
// gives and `pdftotext -nodiag` drops. Poppler breaks turned text into pieces in no fixed
// order, so its characters are what can be compared.
inline QStringList textoDiagonal(const QString& pdf)
{
    const auto paginas = [&](const QStringList& opcoes) {
        QStringList t = saidaDe(QStringLiteral("pdftotext"), opcoes + QStringList{pdf, QStringLiteral("-")})
                            .split(u'\f');
        if (!t.isEmpty() && t.last().trimmed().isEmpty())
            t.removeLast();
        return t;
    };
    const QStringList tudo = paginas({}), semDiagonal = paginas({QStringLiteral("-nodiag")});
    QStringList r;
    for (qsizetype i = 0; i < tudo.size(); ++i) {
        QString resto = caracteres(semDiagonal.value(i)), diagonal;
        for (const QChar c : caracteres(tudo[i])) {
            const qsizetype k = resto.indexOf(c);
            if (k < 0)
                diagonal += c;
            else
                resto.remove(k, 1);
        }
        r << diagonal;
    }
    return r;
}

// A poppler tool's standard output for a PDF.
inline QString poppler(const QString& ferramenta, const QStringList& opcoes, const QString& pdf)
{
    return saidaDe(ferramenta, opcoes + QStringList{pdf});
}

// The fonts pdffonts lists, each with whether the file carries it ("Helvetica" -> false).
inline QList<std::pair<QString, bool>> fontesDoPdf(const QString& pdf)
{
    QList<std::pair<QString, bool>> fontes;
    const QStringList linhas = poppler(QStringLiteral("pdffonts"), {}, pdf).split(u'\n', Qt::SkipEmptyParts);
    // Two heading lines; then name, type (maybe of two words), encoding, emb, sub, uni, object, ID.
    for (qsizetype i = 2; i < linhas.size(); ++i) {
        const QStringList c = linhas[i].split(u' ', Qt::SkipEmptyParts);
        if (c.size() >= 7)
            fontes.append({c.first(), c[c.size() - 5] == u"yes"});
    }
    return fontes;
}

// What a PDF/A-1b file must carry: every font embedded, the pdfaid mark in its XMP metadata,
// and the title and author given (none when empty), in /Info and in the XMP. Empty when so,
// else what is missing.
inline QString faltaParaPdfA(const QString& pdf, const QString& titulo, const QString& autor)
{
    const QList<std::pair<QString, bool>> fontes = fontesDoPdf(pdf);
    if (fontes.isEmpty())
        return QStringLiteral("pdffonts não listou fontes");
    for (const auto& [nome, embutida] : fontes)
        if (!embutida)
            return QStringLiteral("fonte não embutida: ") + nome;
    const QString xmp = poppler(QStringLiteral("pdfinfo"), {QStringLiteral("-meta")}, pdf);
    for (const QString& s : {QStringLiteral("pdfaid:part=\"1\""), QStringLiteral("pdfaid:conformance=\"B\""),
                             QStringLiteral("<rdf:li xml:lang=\"x-default\">%1</rdf:li>").arg(titulo.toHtmlEscaped()),
                             QStringLiteral("xmp:CreatorTool=\"QDX 12721\"")})
        if (!xmp.contains(s))
            return QStringLiteral("falta no XMP: %1\n%2").arg(s, xmp);
    const QString criador = QStringLiteral("<dc:creator><rdf:Seq><rdf:li>%1</rdf:li></rdf:Seq></dc:creator>")
                                .arg(autor.toHtmlEscaped());
    if (autor.isEmpty() ? xmp.contains(u"dc:creator") : !xmp.contains(criador))
        return QStringLiteral("autor diferente no XMP:\n") + xmp;
    const QString info = poppler(QStringLiteral("pdfinfo"), {}, pdf);
    if (!info.contains(QRegularExpression(QStringLiteral("^Title: +%1$").arg(QRegularExpression::escape(titulo)),
                                          QRegularExpression::MultilineOption)))
        return QStringLiteral("título de /Info diferente:\n") + info;
    // /Info's date and the XMP's, the same second (what PDF/A asks of the two).
    const QRegularExpressionMatch data =
        QRegularExpression(QStringLiteral("xmp:CreateDate=\"(\\d{4})-(\\d\\d)-(\\d\\d)T(\\d\\d):(\\d\\d):(\\d\\d)"))
            .match(xmp);
    QFile f(pdf);
    if (!data.hasMatch() || !f.open(QIODevice::ReadOnly))
        return QStringLiteral("sem xmp:CreateDate");
    const QString noInfo = QStringLiteral("/CreationDate\\s*\\(D:%1%2%3%4%5%6")
                               .arg(data.captured(1), data.captured(2), data.captured(3), data.captured(4),
                                    data.captured(5), data.captured(6));
    if (!QString::fromLatin1(f.readAll()).contains(QRegularExpression(noInfo)))
        return QStringLiteral("/Info sem %1").arg(noInfo);
    if (info.contains(QStringLiteral("ModDate:")))
        return QStringLiteral("/Info com ModDate, que o XMP não tem");
    return QString();
}
