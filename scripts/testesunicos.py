#!/usr/bin/env python3
"""The test files of one subsystem are linked into one program (tests/CMakeLists.txt): two
of them that define the same type, or the same inline or template function, outside an
anonymous namespace would break the one-definition rule, and the linker keeps one of the
two without a word. Fails when that happens, naming the files; a type a file keeps to
itself goes into an anonymous namespace (or gets a name of its own).

  testesunicos.py [raiz]        (raiz: the project folder, by default this script's parent)
"""
import os
import re
import sys
from collections import defaultdict

TIPO = re.compile(r'\b(class|struct|union|enum(?:\s+class|\s+struct)?)\s+([A-Za-z_]\w*)\s*(?:final\s*)?(?::[^;{]*)?$')
FUNCAO = re.compile(r'\b(inline|template)\b[^;{}]*?\b([A-Za-z_]\w*)\s*\([^;{}]*\)[^;{}]*$', re.S)
NAMESPACE = re.compile(r'\bnamespace(?:\s+([A-Za-z_][\w:]*))?\s*$')


def sem_comentarios(texto):
    """Comments, strings and characters become blanks (lines kept)."""
    saida = []
    i, n = 0, len(texto)
    while i < n:
        c = texto[i]
        if texto.startswith('//', i):
            fim = texto.find('\n', i)
            i = n if fim < 0 else fim
        elif texto.startswith('/*', i):
            fim = texto.find('*/', i + 2)
            fim = n if fim < 0 else fim + 2
            saida.append('\n' * texto.count('\n', i, fim))
            i = fim
        elif c == 'R' and texto.startswith('R"', i):
            abre = texto.find('(', i)
            delim = ')' + texto[i + 2:abre] + '"'
            fim = texto.find(delim, abre)
            fim = n if fim < 0 else fim + len(delim)
            saida.append('""' + '\n' * texto.count('\n', i, fim))
            i = fim
        elif c in '"\'':
            j = i + 1
            while j < n and texto[j] != c:
                j += 2 if texto[j] == '\\' else 1
            saida.append(c + c)
            i = j + 1
        elif c == '#':
            # A preprocessor line (and its continuations) says nothing of scopes.
            j = i
            while True:
                fim = texto.find('\n', j)
                if fim < 0:
                    fim = n
                    break
                if texto[fim - 1] != '\\':
                    break
                j = fim + 1
            i = fim
        else:
            saida.append(c)
            i += 1
    return ''.join(saida)


def definicoes(texto):
    """The names defined at namespace scope outside any anonymous namespace."""
    codigo = sem_comentarios(texto)
    pilha = []  # ('ns', nome) | ('anon',) | ('outro',)
    achados = []
    inicio = 0  # start of the current declaration
    for i, c in enumerate(codigo):
        if c == '{':
            cabeca = codigo[inicio:i].strip()
            em_namespace = all(p[0] == 'ns' for p in pilha)
            m = NAMESPACE.search(cabeca)
            if m:
                pilha.append(('ns', m.group(1)) if m.group(1) else ('anon',))
            else:
                if em_namespace:
                    escopo = '::'.join(p[1] for p in pilha)
                    t = TIPO.search(cabeca)
                    f = FUNCAO.search(cabeca) if not t else None
                    nome = t.group(2) if t else (f.group(2) if f else None)
                    if nome and not re.search(r'\bstatic\b', cabeca):
                        achados.append(f'{escopo}::{nome}' if escopo else nome)
                pilha.append(('outro',))
            inicio = i + 1
        elif c == '}':
            if pilha:
                pilha.pop()
            inicio = i + 1
        elif c == ';':
            inicio = i + 1
    return achados


def grupo(caminho, texto):
    sub = os.path.basename(os.path.dirname(caminho))
    sem_janelas = re.search(r'QTEST_(GUILESS|APPLESS)_MAIN', texto)
    return f'testes_{sub}_servicos' if sem_janelas else f'testes_{sub}'


def main():
    raiz = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    testes = os.path.join(raiz, 'tests')
    onde = defaultdict(lambda: defaultdict(list))
    for sub in sorted(os.listdir(testes)):
        pasta = os.path.join(testes, sub)
        if not os.path.isdir(pasta):
            continue
        for arq in sorted(os.listdir(pasta)):
            if not (arq.startswith('tst_') and arq.endswith('.cpp')):
                continue
            caminho = os.path.join(pasta, arq)
            with open(caminho, encoding='utf-8') as f:
                texto = f.read()
            for nome in set(definicoes(texto)):
                onde[grupo(caminho, texto)][nome].append(os.path.relpath(caminho, raiz))
    falhas = 0
    for g, nomes in sorted(onde.items()):
        for nome, arquivos in sorted(nomes.items()):
            if len(arquivos) > 1:
                falhas += 1
                print(f'{g}: {nome} definido em {", ".join(arquivos)}: ponha-o num namespace anônimo '
                      'ou dê-lhe um nome próprio')
    return 1 if falhas else 0


if __name__ == '__main__':
    sys.exit(main())
