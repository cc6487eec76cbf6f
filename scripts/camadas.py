#!/usr/bin/env python3
"""Checks the layers the subsystems declare against the tree.

Each subsystem folder's CMakeLists.txt lists the files of its service layer (zq_servico)
and of its windows (zq_janelas, under janelas/), and the subsystems each layer may use
(USA: their service layer; JANELAS: their windows). This fails when a source file of a
subsystem folder is in no list (or in two), when a listed file is missing, when a file
includes a header of a subsystem its layer does not declare, when a service file includes
a window's header or a generated form, when a window file lies outside janelas/, and when
the declared service layers, or the declared window layers, form a circle.

ZQ_SUBSYSTEMS is one order for both layers: a subsystem folder is one unit, its services
use only those of the subsystems before it, and its windows only the services and windows
of their own subsystem and of those before it. Any include that climbs fails, and so does a
layer that declares a subsystem after its own; a window above is opened through a hook of
core/integracoes.h.
"""
import argparse
import os
import re
import sys

RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
EXTENSOES = (".cpp", ".h", ".ui", ".qrc")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.M)
CHAMADA = re.compile(r"\b(zq_servico|zq_janelas)\s*\(([^)]*)\)", re.S)


def subsistemas_do_cmake(raiz):
    """The subsystem list of the top-level CMakeLists.txt (ZQ_SUBSYSTEMS)."""
    with open(os.path.join(raiz, "CMakeLists.txt"), encoding="utf-8") as f:
        texto = f.read()
    m = re.search(r"set\(ZQ_SUBSYSTEMS\s+([^)]*)\)", texto)
    if not m:
        raise SystemExit("CMakeLists.txt: ZQ_SUBSYSTEMS não encontrado")
    return m.group(1).split()


def declaracoes(raiz, sub):
    """{'zq_servico': {...}, 'zq_janelas': {...}} as the folder's CMakeLists.txt declares."""
    caminho = os.path.join(raiz, sub, "CMakeLists.txt")
    if not os.path.exists(caminho):
        return None
    with open(caminho, encoding="utf-8") as f:
        texto = re.sub(r"#[^\n]*", "", f.read())
    saida = {}
    for m in CHAMADA.finditer(texto):
        palavras = m.group(2).split()
        if not palavras or palavras[0] != sub:
            raise SystemExit(f"{sub}/CMakeLists.txt: {m.group(1)} deve nomear o subsistema {sub}")
        d = {"USA": [], "JANELAS": [], "ARQUIVOS": []}
        chave = None
        for p in palavras[1:]:
            if p in d:
                chave = p
            elif chave:
                d[chave].append(p)
        saida[m.group(1)] = d
    return saida


def dono(caminho, subs):
    """The subsystem a project path belongs to (the longest folder that holds it)."""
    melhor = None
    for s in subs:
        if caminho.startswith(s + "/") and (melhor is None or len(s) > len(melhor)):
            melhor = s
    return melhor


def circulo(grafo):
    """A circle of the graph as a list of nodes, or None."""
    estado = {}
    pilha = []

    def visita(n):
        estado[n] = 1
        pilha.append(n)
        for m in sorted(grafo.get(n, ())):
            if estado.get(m) == 1:
                return pilha[pilha.index(m):] + [m]
            if m not in estado:
                c = visita(m)
                if c:
                    return c
        pilha.pop()
        estado[n] = 2
        return None

    for n in sorted(grafo):
        if n not in estado:
            c = visita(n)
            if c:
                return c
    return None


def verificar(raiz):
    subs = subsistemas_do_cmake(raiz)
    ordem = {s: i for i, s in enumerate(subs)}
    erros = []
    decl = {}
    for s in subs:
        if not os.path.isdir(os.path.join(raiz, s)):
            continue
        d = declaracoes(raiz, s)
        if d is None or "zq_servico" not in d:
            erros.append(f"{s}/CMakeLists.txt: falta zq_servico({s} ...)")
            continue
        decl[s] = d
        for func, d1 in d.items():
            for u in d1["USA"] + d1["JANELAS"]:
                if u not in subs:
                    erros.append(f"{s}/CMakeLists.txt: {func} usa '{u}', que não é um subsistema")

    # Every source file of a subsystem folder is in exactly one list; every listed one exists.
    camada_de = {}
    for s, d in decl.items():
        for func, d1 in d.items():
            camada = "servico" if func == "zq_servico" else "janelas"
            for a in d1["ARQUIVOS"]:
                rel = f"{s}/{a}"
                if rel in camada_de:
                    erros.append(f"{rel}: listado duas vezes")
                camada_de[rel] = (s, camada)
                if not os.path.isfile(os.path.join(raiz, rel)):
                    erros.append(f"{rel}: listado em {s}/CMakeLists.txt, mas não existe")
                elif camada == "janelas" and not a.startswith("janelas/"):
                    erros.append(f"{rel}: uma janela fica em {s}/janelas/")
                elif camada == "servico" and a.startswith("janelas/"):
                    erros.append(f"{rel}: está em janelas/, mas listado como serviço")
    for s in decl:
        for sub in ("", "janelas"):
            pasta = os.path.join(raiz, s, sub)
            if not os.path.isdir(pasta):
                continue
            for nome in sorted(os.listdir(pasta)):
                rel = f"{s}/{sub + '/' if sub else ''}{nome}"
                if nome.endswith(EXTENSOES) and rel not in camada_de:
                    onde = "zq_janelas" if sub else "zq_servico ou, se for janela, zq_janelas (em janelas/)"
                    erros.append(f"{rel}: em nenhuma lista de {s}/CMakeLists.txt (acrescente a {onde})")

    # What each file includes, against what its layer declares.
    for rel, (s, camada) in sorted(camada_de.items()):
        if not rel.endswith((".cpp", ".h")) or not os.path.isfile(os.path.join(raiz, rel)):
            continue
        d1 = decl[s]["zq_servico" if camada == "servico" else "zq_janelas"]
        servicos = {s} | set(d1["USA"])
        janelas = ({s} | set(d1["JANELAS"])) if camada == "janelas" else set()
        with open(os.path.join(raiz, rel), encoding="utf-8", errors="replace") as f:
            texto = f.read()
        for m in INCLUDE.finditer(texto):
            h = m.group(1)
            if camada == "servico" and os.path.basename(h).startswith("ui_"):
                erros.append(f"{rel}: um serviço não inclui um formulário ({h})")
                continue
            t = dono(h, subs)
            if t is None:
                continue
            if ordem[t] > ordem[s]:
                quem = ("um serviço usa só o seu subsistema e os de antes" if camada == "servico" else
                        "uma janela usa só o seu subsistema e os de antes (abra uma janela de cima "
                        "por um gancho de core/integracoes.h)")
                erros.append(f"{rel}: inclui {h}, mas {t} vem depois de {s} em ZQ_SUBSYSTEMS: {quem}")
            de_janela = h[len(t) + 1:].startswith("janelas/")
            if de_janela and camada == "servico":
                erros.append(f"{rel}: um serviço não inclui uma janela ({h})")
            elif de_janela and t not in janelas:
                erros.append(f"{rel}: inclui {h}, mas as janelas de {s} não declaram JANELAS {t}")
            elif not de_janela and t not in servicos:
                func = "zq_servico" if camada == "servico" else "zq_janelas"
                erros.append(f"{rel}: inclui {h}, mas {func}({s}) não declara USA {t}")

    # What the layers declare follows the order too.
    for s, d in decl.items():
        for func, d1 in d.items():
            for u in d1["USA"] + d1["JANELAS"]:
                if u in ordem and ordem[u] > ordem[s]:
                    erros.append(f"{s}/CMakeLists.txt: {func}({s}) declara {u}, que vem depois de {s} "
                                 "em ZQ_SUBSYSTEMS")

    grafo = {s: set(d["zq_servico"]["USA"]) for s, d in decl.items()}
    c = circulo(grafo)
    if c:
        erros.append("as camadas de serviço formam um círculo: " + " -> ".join(c))
    grafo = {s: set(d["zq_janelas"]["JANELAS"]) - {s} for s, d in decl.items() if "zq_janelas" in d}
    c = circulo(grafo)
    if c:
        erros.append("as janelas formam um círculo: " + " -> ".join(c)
                     + " (abra a janela de cima por um gancho de core/integracoes.h)")
    return erros


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--raiz", default=RAIZ, help="the project's folder")
    a = p.parse_args()
    erros = verificar(a.raiz)
    for e in erros:
        print(e, file=sys.stderr)
    if erros:
        print(f"FALHA: {len(erros)} problema(s) nas camadas declaradas", file=sys.stderr)
        return 1
    print("camadas: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
