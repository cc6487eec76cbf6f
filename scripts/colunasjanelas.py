#!/usr/bin/env python3
"""Counts the places where window files name a list's column by its number and holds the count to a ceiling.

A window reads a list through the names of its column enum, which stands in the query header
beside the select (tests/data/tst_colunaslistas checks each name against the statement): a
column added in the middle then moves every reader with it, while a number would quietly read
the field beside. A place is a model index built with a number for its column
(`index(r, 3)`, `sibling(r, 3)`, `siblingAtColumn(3)`), a cell reader of the file given
one (`celula(r, 3)`), a record or query of the file read by
number (`record(r).value(2)`, `q.value(0)` on a QSqlRecord or QSqlQuery it declares), a
column compared with a number (`column() == 2`) and a view or header call given a column by
number (`setColumnHidden(0, true)`, `setHeaderData(3, ...)`, `setModelColumn(1)` ...);
comments and texts aside. The ceiling in scripts/colunasjanelas.teto only goes down
(--baixar lowers it; -v lists every place).
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sqljanelas  # noqa: E402

RAIZ = sqljanelas.RAIZ

NUMERO = re.compile(r"^\s*\d+\s*$")
# Calls whose first argument is a column.
_CHAMADA_COLUNA = re.compile(
    r"\b(?:setColumnHidden|hideColumn|showColumn|isColumnHidden|setHeaderData|headerData|setColumnWidth"
    r"|columnWidth|resizeColumnToContents|sortByColumn|setModelColumn|setFilterKeyColumn|setSortColumn"
    r"|setItemDelegateForColumn|resizeSection|siblingAtColumn|setSectionResizeMode)\s*\(")
_INDICE = re.compile(r"(?:\bindex|\bsibling)\s*\(")
# A window's own cell reader (celula(r, 3), celulaCsv(r, 5)): its last argument is the column.
_CELULA = re.compile(r"\bcelula\w*\s*\(")
_COMPARACAO = re.compile(r"\bcolumn\s*\(\s*\)\s*(?:==|!=|<=|>=|<|>)\s*\d+\b|\b\d+\s*(?:==|!=)\s*\w+(?:\.|->)column\s*\(\s*\)")
_RECORD_VALOR = re.compile(r"\brecord\s*\([^()]*\)\s*\.\s*value\s*\(\s*\d+\s*\)")
_DECLARADA = re.compile(r"\bQSql(?:Record|Query)\s*&?\s*(\w+)\b\s*(?:[;=({]|$)", re.M)
_AUTO_RECORD = re.compile(r"\bauto\s*&?\s*(\w+)\s*=\s*[^;]*\brecord\s*\(")


def argumentos(codigo, i):
    """The top-level arguments of the call whose '(' is just before i."""
    nivel, atual, saida = 1, [], []
    while i < len(codigo):
        c = codigo[i]
        if c in "([{":
            nivel += 1
        elif c in ")]}":
            nivel -= 1
            if nivel == 0:
                saida.append("".join(atual))
                return saida
        elif c == "," and nivel == 1:
            saida.append("".join(atual))
            atual = []
            i += 1
            continue
        atual.append(c)
        i += 1
    return saida


def lugares(texto):
    """The lines of a C++ source that name a list's column by its number."""
    codigo = sqljanelas._COMENTARIO_OU_LITERAL.sub(lambda m: "\n" * m.group(0).count("\n"), texto)
    achadas = []

    def linha(pos):
        return codigo.count("\n", 0, pos) + 1

    for m in _INDICE.finditer(codigo):
        args = argumentos(codigo, m.end())
        if len(args) >= 2 and NUMERO.match(args[1]):
            achadas.append(linha(m.start()))
    for m in _CELULA.finditer(codigo):
        args = argumentos(codigo, m.end())
        if len(args) >= 2 and NUMERO.match(args[-1]):
            achadas.append(linha(m.start()))
    for m in _CHAMADA_COLUNA.finditer(codigo):
        args = argumentos(codigo, m.end())
        nome = m.group(0).split("(")[0].strip()
        if nome == "setSectionResizeMode" and len(args) < 2:
            continue  # the mode of every section
        if args and NUMERO.match(args[0]):
            achadas.append(linha(m.start()))
    for m in _COMPARACAO.finditer(codigo):
        achadas.append(linha(m.start()))
    for m in _RECORD_VALOR.finditer(codigo):
        achadas.append(linha(m.start()))
    nomes = set(_DECLARADA.findall(codigo)) | set(_AUTO_RECORD.findall(codigo))
    if nomes:
        padrao = re.compile(r"\b(?:%s)\s*(?:\.|->)\s*value\s*\(\s*\d+\s*\)" % "|".join(sorted(nomes)))
        achadas += [linha(m.start()) for m in padrao.finditer(codigo)]
    return sorted(achadas)


def main():
    a = sqljanelas.opcoes(__doc__, "colunasjanelas.teto", "list every place found")
    arquivos = sqljanelas.arquivos_de_janela(a.lista, com_ui=False)
    if arquivos is None:
        return 2
    por_arquivo = {}
    for rel in arquivos:
        with open(os.path.join(RAIZ, rel), encoding="utf-8", errors="replace") as f:
            achadas = lugares(f.read())
        if achadas:
            por_arquivo[rel] = achadas
    total = sum(len(v) for v in por_arquivo.values())
    for rel, achadas in sorted(por_arquivo.items(), key=lambda kv: (-len(kv[1]), kv[0])):
        print(f"{len(achadas):4d} {rel}")
        if a.detalhes:
            for l in achadas:
                print(f"       {rel}:{l}")
    print(f"{total} colunas lidas pelo número em {len(por_arquivo)} de {len(arquivos)} arquivos de janela")
    return sqljanelas.conferir_teto(
        total, a.teto, a.baixar,
        acima=lambda teto: (f"FALHA: {total} colunas lidas pelo número em janelas, acima do teto {teto}. Leia a "
                            "coluna pelo nome do enum de colunas que fica ao lado do select (-v lista cada lugar)."),
        abaixo=lambda teto: f"FALHA: {total} colunas lidas pelo número em janelas, abaixo do teto {teto}",
        nao_sobe="Leia a coluna pelo nome do enum de colunas da lista.",
        script="scripts/colunasjanelas.py")


if __name__ == "__main__":
    sys.exit(main())
