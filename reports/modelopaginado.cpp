/*
 * A table model that reads a statement one page at a time and shows only the leading columns of
 * each row. definir resets the list and reads the first page. Each fetchMore passes the trailing
 * key values of the last row held to the page function, which returns the rows after it. lerPagina
 * takes the column names from the first page it reads. m_mais, set from whether the last page was
 * full, drives canFetchMore.
 */
#include "reports/modelopaginado.h"

#include <QSqlQuery>
#include <QSqlRecord>

bool ModeloPaginado::definir(const Pagina &pagina, int chaves, int tamanho)
{
    // The reset makes views drop every row. Clearing m_nomes makes lerPagina take the names of the
    // new statement. Titles set through setHeaderData are kept.
    beginResetModel();
    m_pagina = pagina;
    m_chaves = chaves;
    m_tamanho = tamanho;
    m_linhas.clear();
    m_nomes.clear();
    m_colunas = 0;
    const bool ok = lerPagina({}, m_linhas);
    endResetModel();
    return ok;
}

bool ModeloPaginado::lerPagina(const QVariantList &depois, QVector<QVariantList> &linhas)
{
    // Cleared first, so a failed statement also stops any further fetch.
    m_mais = false;
    QSqlQuery q;
    q.setForwardOnly(true);
    if (!m_pagina(q, depois))
        return false;
    if (m_nomes.isEmpty()) {
        const QSqlRecord r = q.record();
        // With 5 fields and chaves 2, columns 0–2 are shown and 3–4 are the key. qMax keeps the
        // count at 0 when there are fewer fields than keys.
        m_colunas = qMax(0, r.count() - m_chaves);
        for (int c = 0; c < m_colunas; ++c)
            m_nomes << r.fieldName(c);
    }
    const int total = m_colunas + m_chaves;
    int lidas = 0;
    while (q.next()) {
        QVariantList linha;
        linha.reserve(total);
        for (int c = 0; c < total; ++c)
            linha << q.value(c);
        linhas << linha;
        ++lidas;
    }
    // A full page may have more after it. With tamanho 100, a page of 100 rows allows one more
    // fetch, and a short or empty page ends the list.
    m_mais = lidas >= m_tamanho;
    return true;
}

int ModeloPaginado::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_linhas.size();
}

int ModeloPaginado::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_colunas;
}

QVariant ModeloPaginado::data(const QModelIndex &index, int role) const
{
    // The key columns lie at or past m_colunas, so they are never returned.
    if (!index.isValid() || index.row() >= m_linhas.size() || index.column() >= m_colunas
        || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_linhas.at(index.row()).at(index.column());
}

QVariant ModeloPaginado::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QAbstractTableModel::headerData(section, orientation, role);
    // A title set for the section takes the place of the statement's field name. A section past
    // the names gives an empty value.
    if (m_titulos.contains(section))
        return m_titulos.value(section);
    return m_nomes.value(section);
}

bool ModeloPaginado::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    // The section is not checked against the column count, so titles can be set before any page is
    // read.
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::EditRole) || section < 0)
        return false;
    m_titulos.insert(section, value);
    emit headerDataChanged(orientation, section, section);
    return true;
}

bool ModeloPaginado::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_mais;
}

void ModeloPaginado::fetchMore(const QModelIndex &parent)
{
    // The next page needs the last row's key, so an empty list fetches nothing.
    if (parent.isValid() || !m_mais || m_linhas.isEmpty())
        return;
    QVector<QVariantList> novas;
    // For a row of 5 values with m_colunas 3, mid(3) passes values 3 and 4 as the key. A failed or
    // empty page inserts nothing.
    if (!lerPagina(m_linhas.last().mid(m_colunas), novas) || novas.isEmpty())
        return;
    beginInsertRows(QModelIndex(), m_linhas.size(), m_linhas.size() + novas.size() - 1);
    m_linhas += novas;
    endInsertRows();
}
