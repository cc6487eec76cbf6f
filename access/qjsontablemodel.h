// A read-only table over a JSON array of objects: each element is a row, each column
// shows one key under a header text chosen by the caller.
#pragma once

#include <QAbstractTableModel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QVector>

class QJsonTableModel : public QAbstractTableModel
{
public:
    // One map per column: "title" is the header text, "index" the key of the objects.
    typedef QMap<QString, QString> Heading;
    typedef QVector<Heading> Header;

    QJsonTableModel(const Header &header, QObject *parent = nullptr);

    bool setJson(const QJsonDocument &json);
    bool setJson(const QJsonArray &array);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The whole record of a row (empty when the element is not an object).
    virtual QJsonObject objetoJson(const QModelIndex &index) const;

private:
    Header m_header;
    QJsonArray m_json;
};
