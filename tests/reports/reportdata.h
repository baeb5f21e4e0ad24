#pragma once
// Test works written straight into a test database (dadosteste.h), and reports generated
// from them the way the workbench does (the tab's SELECT open, the work's OBRAS row).

#include "dadosteste.h"
#include "fb.h"
#include "registro.h"
#include "relatorios.h"
#include "tdm.h"

#include <QProcess>
#include <QtTest>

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
