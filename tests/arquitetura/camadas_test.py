#!/usr/bin/env python3
"""The layer check on small trees of its own: each fault it exists for fails it, a sound
tree passes, and the project's own tree passes."""
import importlib.util
import os
import tempfile
import unittest

RAIZ = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(RAIZ, "scripts", "camadas.py")
_spec = importlib.util.spec_from_file_location("camadas", SCRIPT)
camadas = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(camadas)

# A sound tree: core below, vendas over it with one window.
BASE = {
    "CMakeLists.txt": "set(ZQ_SUBSYSTEMS core vendas)\n",
    "core/CMakeLists.txt": "zq_servico(core\n  ARQUIVOS\n    dinheiro.cpp\n    dinheiro.h\n)\n",
    "core/dinheiro.h": "#pragma once\n",
    "core/dinheiro.cpp": '#include "core/dinheiro.h"\n',
    "vendas/CMakeLists.txt": (
        "# comment: zq_servico(outro) is not read\n"
        "zq_servico(vendas\n  USA core\n  ARQUIVOS\n    regra.cpp\n    regra.h\n)\n"
        "zq_janelas(vendas\n  USA core\n  ARQUIVOS\n    janelas/venda.cpp\n    janelas/venda.h\n    janelas/venda.ui\n)\n"
    ),
    "vendas/regra.h": '#pragma once\n#include "core/dinheiro.h"\n#include <QString>\n',
    "vendas/regra.cpp": '#include "vendas/regra.h"\n',
    "vendas/janelas/venda.h": '#pragma once\n#include "vendas/regra.h"\n',
    "vendas/janelas/venda.cpp": '#include "vendas/janelas/venda.h"\n#include "ui_venda.h"\n',
    "vendas/janelas/venda.ui": "<ui/>\n",
}


def rodar(mudancas):
    with tempfile.TemporaryDirectory() as d:
        arquivos = dict(BASE)
        arquivos.update(mudancas)
        for rel, texto in arquivos.items():
            if texto is None:
                continue
            caminho = os.path.join(d, rel)
            os.makedirs(os.path.dirname(caminho), exist_ok=True)
            with open(caminho, "w") as f:
                f.write(texto)
        return camadas.verificar(d)


class Camadas(unittest.TestCase):
    def test_arvore_sa_passa(self):
        self.assertEqual(rodar({}), [])

    def test_falhas(self):
        casos = [
            # (what changes, a text the complaint must hold)
            ({"vendas/nova.cpp": "int x;\n"}, "vendas/nova.cpp: em nenhuma lista"),
            ({"vendas/janelas/outra.ui": "<ui/>\n"}, "vendas/janelas/outra.ui: em nenhuma lista"),
            ({"vendas/regra.cpp": None}, "vendas/regra.cpp: listado em vendas/CMakeLists.txt, mas não existe"),
            # a service reaching a window, a form, or a subsystem it does not declare
            ({"vendas/regra.cpp": '#include "vendas/janelas/venda.h"\n'}, "um serviço não inclui uma janela"),
            ({"vendas/regra.cpp": '#include "ui_venda.h"\n'}, "um serviço não inclui um formulário"),
            ({"core/dinheiro.cpp": '#include "vendas/regra.h"\n'}, "zq_servico(core) não declara USA vendas"),
            # a window of core opening one of vendas without saying so
            ({"core/CMakeLists.txt": BASE["core/CMakeLists.txt"]
              + "zq_janelas(core\n  USA vendas\n  ARQUIVOS\n    janelas/login.cpp\n)\n",
              "core/janelas/login.cpp": '#include "vendas/janelas/venda.h"\n'},
             "as janelas de core não declaram JANELAS vendas"),
            # a window listed outside janelas/, a service listed inside it
            ({"vendas/CMakeLists.txt": BASE["vendas/CMakeLists.txt"].replace("janelas/venda.cpp", "venda.cpp"),
              "vendas/venda.cpp": "int y;\n"}, "uma janela fica em vendas/janelas/"),
            # core declaring vendas while vendas declares core
            ({"core/CMakeLists.txt": BASE["core/CMakeLists.txt"].replace("zq_servico(core\n", "zq_servico(core\n  USA vendas\n")},
             "círculo: core -> vendas -> core"),
            # windows of core and of vendas opening each other
            ({"core/CMakeLists.txt": BASE["core/CMakeLists.txt"]
              + "zq_janelas(core\n  USA vendas\n  JANELAS vendas\n  ARQUIVOS\n    janelas/login.cpp\n)\n",
              "core/janelas/login.cpp": '#include "vendas/janelas/venda.h"\n',
              "vendas/CMakeLists.txt": BASE["vendas/CMakeLists.txt"].replace("zq_janelas(vendas\n  USA core\n", "zq_janelas(vendas\n  USA core\n  JANELAS core\n")},
             "as janelas formam um círculo: core -> vendas -> core"),
            ({"vendas/CMakeLists.txt": BASE["vendas/CMakeLists.txt"].replace("USA core\n  ARQUIVOS\n    regra", "USA core caixa\n  ARQUIVOS\n    regra")},
             "usa 'caixa', que não é um subsistema"),
        ]
        for mudancas, esperado in casos:
            with self.subTest(esperado=esperado):
                erros = rodar(mudancas)
                self.assertTrue(any(esperado in e for e in erros), erros)

    def test_ordem_unica(self):
        # core's window reading a service of vendas, which comes after core: a climb.
        janela_core = {
            "core/CMakeLists.txt": BASE["core/CMakeLists.txt"]
            + "zq_janelas(core\n  USA vendas\n  ARQUIVOS\n    janelas/login.cpp\n)\n",
            "core/janelas/login.cpp": '#include "vendas/regra.h"\n',
        }
        sobe = "core/janelas/login.cpp: inclui vendas/regra.h, mas vendas vem depois de core"
        erros = rodar(janela_core)
        self.assertTrue(any(sobe in e for e in erros), erros)
        self.assertTrue(any("zq_janelas(core) declara vendas, que vem depois" in e for e in erros), erros)
        # A service never climbs, nor declares a subsystem after its own.
        servico = {
            "core/CMakeLists.txt": BASE["core/CMakeLists.txt"].replace("zq_servico(core\n", "zq_servico(core\n  USA vendas\n"),
            "core/dinheiro.cpp": '#include "vendas/regra.h"\n',
            "vendas/CMakeLists.txt": BASE["vendas/CMakeLists.txt"].replace("USA core\n  ARQUIVOS\n    regra", "ARQUIVOS\n    regra"),
            "vendas/regra.h": "#pragma once\n",
        }
        erros = rodar(servico)
        self.assertTrue(any("core/dinheiro.cpp: inclui vendas/regra.h, mas vendas vem depois de core em ZQ_SUBSYSTEMS: um serviço" in e
                            for e in erros), erros)
        self.assertTrue(any("zq_servico(core) declara vendas" in e for e in erros), erros)
        # The order is ZQ_SUBSYSTEMS': turned round, vendas' own service and window climb.
        erros = rodar({"CMakeLists.txt": "set(ZQ_SUBSYSTEMS vendas core)\n"})
        self.assertTrue(any("vendas/regra.h: inclui core/dinheiro.h, mas core vem depois de vendas" in e for e in erros),
                        erros)

    def test_o_projeto_passa(self):
        self.assertEqual(camadas.verificar(RAIZ), [])


if __name__ == "__main__":
    unittest.main()
