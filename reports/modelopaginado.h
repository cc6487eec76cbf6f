// A list read a page at a time: the first page when it is set, the next one when the view
// reaches the end of what it holds. Each page goes on after the last row of the page
// before, in the order of the statement's key columns (the last columns of each row,
// kept but never shown), so a year of orders is never fetched to show its first screen.
#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QVariant>
#include <QVector>
#include <functional>

class QSqlQuery;

class ModeloPaginado : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Prepares, binds and runs the page that follows the key (empty for the first page);
    // false when the statement failed.
    using Pagina = std::function<bool(QSqlQuery &q, const QVariantList &depois)>;

    explicit ModeloPaginado(QObject *parent = nullptr) : QAbstractTableModel(parent) { }

    // Starts the list again with its first page; chaves: how many trailing columns are the
    // key, tamanho: the rows of a page. False when the statement failed (the list is empty).
    bool definir(const Pagina &pagina, int chaves, int tamanho);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex &parent = QModelIndex()) const override;
    void fetchMore(const QModelIndex &parent = QModelIndex()) override;

private:
    bool lerPagina(const QVariantList &depois, QVector<QVariantList> &linhas);

    Pagina m_pagina;
    int m_chaves = 0;
    int m_tamanho = 0;
    int m_colunas = 0;
    bool m_mais = false;
    QVector<QVariantList> m_linhas;
    QStringList m_nomes;
    QHash<int, QVariant> m_titulos;
};
