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

// The report of a table as the print-date dialog makes it.
inline rpt::Document relatorio(TDM& dm, Quadro q, int obra, const QDate& data = QDate(2024, 3, 15))
{
    fb::Query qryQ(dm.IBTQDX);
    qryQ.setSql(Registro::info(q).select);
    qryQ.setParam(QStringLiteral("ID"), obra);
    qryQ.open();
    const rpt::Document doc =
        Relatorios::doQuadro(q).cria(dm, ReportSource{q, linhaObra(dm, obra), qryQ}, data)->gera();
    dm.qryGeral.close();
    return doc;
}

inline QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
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
        QProcess p;
        p.start(QStringLiteral("pdftotext"), opcoes + QStringList{pdf, QStringLiteral("-")});
        p.waitForFinished(60000);
        QStringList t = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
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
