#pragma once
// Test works written straight into a test database, and reports generated from them the
// way the workbench does (the tab's SELECT open, the work's OBRAS row).

#include "fb.h"
#include "relatorios.h"
#include "registro.h"
#include "tdm.h"

#include <QProcess>
#include <QtTest>

inline void sql(TDM& dm, const QString& text, const QHash<QString, QVariant>& params = {})
{
    fb::execute(dm.IBTQDXGeral, text, params);
    dm.IBTQDXGeral.commit();
}

// A work with the header fields; returns its ID.
inline int novaObra(TDM& dm, const QString& codigo, const QVariant& tipoCalculo = QVariant(),
                    const QVariant& incorporador = QStringLiteral("Construtora Alfa Ltda."))
{
    sql(dm, QStringLiteral("insert into OBRAS (CODIGO, OBRA, ENDERECO_OBRA, INCORPORADOR, PROFISSIONAL, CREA, TIPO_CALCULO) "
                           "values (:c, :o, :e, :i, :p, :crea, :t)"),
        {{QStringLiteral("c"), codigo}, {QStringLiteral("o"), QStringLiteral("Obra ") + codigo},
         {QStringLiteral("e"), QStringLiteral("Rua XV de Novembro, 100")}, {QStringLiteral("i"), incorporador},
         {QStringLiteral("p"), QStringLiteral("Eng. João Silva")}, {QStringLiteral("crea"), QStringLiteral("PR-1234/D")},
         {QStringLiteral("t"), tipoCalculo}});
    const auto r = fb::execute(dm.IBTQDX, QStringLiteral("select max(ID) from OBRAS"), {});
    return r.rows[0][0].toInt();
}

// A floor: columns given as SQL literals ("COLUNA2" -> "10.5").
inline void pavimento(TDM& dm, int obra, int item, const QString& nome, const QMap<QString, QString>& colunas,
                      const QString& quantidade = QStringLiteral("1"))
{
    QStringList nomes{QStringLiteral("ID_OBRA"), QStringLiteral("ITEM"), QStringLiteral("COLUNA1"), QStringLiteral("QUANTIDADE")};
    QStringList valores{QString::number(obra), QString::number(item), u'\'' + nome + u'\'', quantidade};
    for (auto it = colunas.begin(); it != colunas.end(); ++it) {
        nomes << it.key();
        valores << it.value();
    }
    sql(dm, QStringLiteral("insert into QUADRO1 (%1) values (%2)").arg(nomes.join(u','), valores.join(u',')));
}

// A unit: user columns on insert, then the calculated ones (31 to 38) as a calculation leaves them.
inline void unidade(TDM& dm, int obra, int item, const QString& nome, const QMap<QString, QString>& colunas,
                    const QString& quantidade = QStringLiteral("1"))
{
    QStringList nomes{QStringLiteral("ID_OBRA"), QStringLiteral("ITEM"), QStringLiteral("UNIDADE"), QStringLiteral("QUANTIDADE")};
    QStringList valores{QString::number(obra), QString::number(item), u'\'' + nome + u'\'', quantidade};
    QStringList calculadas;
    for (auto it = colunas.begin(); it != colunas.end(); ++it) {
        if (it.key().mid(6).toInt() >= 31)
            calculadas << it.key() + u'=' + it.value();
        else {
            nomes << it.key();
            valores << it.value();
        }
    }
    sql(dm, QStringLiteral("insert into QUADRO2 (%1) values (%2)").arg(nomes.join(u','), valores.join(u',')));
    if (!calculadas.isEmpty())
        sql(dm, QStringLiteral("update QUADRO2 set %1 where ID_OBRA=%2 and ITEM=%3").arg(calculadas.join(u',')).arg(obra).arg(item));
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
    const rpt::Document doc = Relatorios::doQuadro(q).cria(dm, ReportSource{q, linhaObra(dm, obra), qryQ}, data)->gera();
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
