/*
 * Serves a JSON array to Qt views as a table. setJson swaps the whole array inside a model reset,
 * so attached views reload at once. Rows are the array's elements and columns are the header
 * entries, and data looks up each cell through the column's "index" key in that row's object. Only
 * the display role gets an answer: strings come back as they are, numbers as text, and anything
 * else as empty.
 */
#include "access/qjsontablemodel.h"

QJsonTableModel::QJsonTableModel(const Header &header, QObject *parent) : QAbstractTableModel(parent), m_header(header)
{
}

bool QJsonTableModel::setJson(const QJsonDocument &json)
{
    return setJson(json.array());
}

bool QJsonTableModel::setJson(const QJsonArray &array)
{
    beginResetModel();
    m_json = array;
    endResetModel();
    return true;
}

int QJsonTableModel::rowCount(const QModelIndex &) const
{
    return m_json.size();
}

int QJsonTableModel::columnCount(const QModelIndex &) const
{
    return m_header.size();
}

QJsonObject QJsonTableModel::objetoJson(const QModelIndex &index) const
{
    if (index.row() < 0 || index.row() >= m_json.size())
        return QJsonObject();
    return m_json.at(index.row()).toObject();
}

QVariant QJsonTableModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || index.column() < 0 || index.column() >= m_header.size())
        return QVariant();
    const QJsonObject obj = objetoJson(index);
    const QString chave = m_header.at(index.column()).value(QStringLiteral("index"));
    if (!obj.contains(chave))
        return QVariant();
    const QJsonValue v = obj.value(chave);
    if (v.isString())
        return v.toString();
    // A JSON number is a double and is shown in its shortest form: 3 shows as "3" and 2.5 as
    // "2.5". Booleans, nulls, arrays and nested objects show nothing.
    if (v.isDouble())
        return QString::number(v.toDouble());
    return QVariant();
}

QVariant QJsonTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= m_header.size())
        return QVariant();
    return m_header.at(section).value(QStringLiteral("title"));
}
