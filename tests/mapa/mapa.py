#!/usr/bin/env python3
"""Keeps docs/architecture.md and the folders' README.md files true to the tree.

  mapa.py SOURCE_ROOT     checks the tree; exit status 1 and one line per fault
  mapa.py --casos         runs the checker over small made-up trees and fails
                          when it lets one of their faults through

The faults:
  - a folder of the tree (top level, ZerbatSQL/*, libs/*, platform/*,
    ZbtReportes/*) that the map does not name as `folder/`;
  - a path the map names (in backticks, a link, or a line of its tree) that
    does not exist: a folder taken away, a file renamed;
  - an area folder (ZerbatSQL/*, libs/*, platform/*) without its README.md;
  - a source file a README.md names that is not where it says: a bare name in
    the README's own folder, a path from that folder, from the source root or
    from ZerbatSQL/ (as the areas write `shell/Principal.h`);
  - a row of the map's table of the program's areas that stands above an
    area it uses: what its CMakeLists.txt links (`zbt_<area>`) or its sources
    include (`#include "ZerbatSQL/<area>/...`) must be on a row above it.
"""
import os
import re
import subprocess
import sys
import tempfile

MAPA = os.path.join('docs', 'architecture.md')
AREAS = ('ZerbatSQL', 'libs', 'platform')
CON_SUBCARPETAS = AREAS + ('ZbtReportes',)
# What the tree holds besides the sources: build output, the repository.
AJENAS = re.compile(r'^(\.git.*|build.*|\..*cache.*)$')

TICKS = re.compile(r'`([^`\n]+)`')
ENLACE = re.compile(r'\]\(([^)\s#]+)\)')
LINEA_ARBOL = re.compile(r'^([A-Za-z.][\w.-]*/)\s')
FUENTE = re.compile(r'^[\w./-]+(\.h|\.cpp|\.py|\.sh|\.cmake|/CMakeLists\.txt)$|^CMakeLists\.txt$')
# Placeholders and patterns name no single path.
PLANTILLA = re.compile(r'[<>*{}\[\]\s|]')


def rastreadas(raiz):
    """The folders git keeps, when the tree is a checkout: a developer's build
    or editor folders beside the sources are not the project's."""
    try:
        salida = subprocess.run(['git', '-C', raiz, 'ls-files', '-z'], capture_output=True, check=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return None
    carpetas = set()
    for archivo in salida.decode('utf-8', 'replace').split('\0'):
        partes = archivo.split('/')[:-1]
        carpetas.update('/'.join(partes[:i]) for i in range(1, len(partes) + 1))
    return carpetas or None


def subcarpetas(raiz, carpeta, guardadas=None):
    ruta = os.path.join(raiz, carpeta)
    if not os.path.isdir(ruta):
        return []
    nombres = (n for n in os.listdir(ruta) if os.path.isdir(os.path.join(ruta, n)) and not AJENAS.match(n))
    if guardadas is not None:
        nombres = (n for n in nombres if os.path.normpath(os.path.join(carpeta, n)) in guardadas)
    return sorted(nombres)


def carpetas_del_arbol(raiz):
    guardadas = rastreadas(raiz)
    carpetas = subcarpetas(raiz, '.', guardadas)
    for padre in CON_SUBCARPETAS:
        carpetas += [padre + '/' + n for n in subcarpetas(raiz, padre, guardadas)]
    return carpetas


def nombrada(texto, carpeta):
    return re.search(r'(?<![\w./-])' + re.escape(carpeta) + '/', texto) is not None


def rutas_del_mapa(texto, raices):
    """Every path the map names: in backticks under a top folder, links, tree lines."""
    rutas = []
    en_bloque = False
    for n, linea in enumerate(texto.splitlines(), 1):
        if linea.startswith('```'):
            en_bloque = not en_bloque
            continue
        if en_bloque:
            m = LINEA_ARBOL.match(linea)
            if m:
                rutas.append((n, m.group(1), '.'))
            continue
        for token in TICKS.findall(linea):
            if not PLANTILLA.search(token) and token.split('/')[0] in raices and '/' in token:
                rutas.append((n, token, '.'))
        for destino in ENLACE.findall(linea):
            if '://' not in destino:
                rutas.append((n, destino, 'docs'))
    return rutas


def existe(raiz, base, ruta):
    return os.path.exists(os.path.normpath(os.path.join(raiz, base, ruta.rstrip('/'))))


def revisar_mapa(raiz):
    ruta_mapa = os.path.join(raiz, MAPA)
    if not os.path.isfile(ruta_mapa):
        return [f'{MAPA}: no existe']
    with open(ruta_mapa, encoding='utf-8') as f:
        texto = f.read()
    faltas = [f'{MAPA}: falta la carpeta {c}/' for c in carpetas_del_arbol(raiz) if not nombrada(texto, c)]
    raices = set(subcarpetas(raiz, '.'))
    for n, ruta, base in rutas_del_mapa(texto, raices):
        if not existe(raiz, base, ruta):
            faltas.append(f'{MAPA}:{n}: nombra {ruta}, que no existe')
    return faltas


def readmes(raiz):
    for base, carpetas, archivos in os.walk(raiz):
        carpetas[:] = sorted(c for c in carpetas if not AJENAS.match(c))
        if 'README.md' in archivos and os.path.relpath(base, raiz) != '.':
            yield os.path.join(base, 'README.md')


def encontrado(raiz, carpeta, nombre):
    if '/' in nombre:
        return any(existe(raiz, b, nombre) for b in (carpeta, '.', 'ZerbatSQL'))
    for base, _, archivos in os.walk(os.path.join(raiz, carpeta)):
        if nombre in archivos:
            return True
    return False


def revisar_readmes(raiz):
    faltas = []
    guardadas = rastreadas(raiz)
    for padre in AREAS:
        for n in subcarpetas(raiz, padre, guardadas):
            if not os.path.isfile(os.path.join(raiz, padre, n, 'README.md')):
                faltas.append(f'{padre}/{n}: sin README.md')
    for ruta in readmes(raiz):
        carpeta = os.path.relpath(os.path.dirname(ruta), raiz)
        with open(ruta, encoding='utf-8') as f:
            for n, linea in enumerate(f, 1):
                for token in TICKS.findall(linea):
                    if FUENTE.match(token) and not PLANTILLA.search(token) and not encontrado(raiz, carpeta, token):
                        faltas.append(f'{os.path.relpath(ruta, raiz)}:{n}: nombra {token}, que no está')
    return faltas


FILA_AREA = re.compile(r'^\| `ZerbatSQL/([\w-]+)/` \|')
ENLAZA = re.compile(r'\bzbt_([\w-]+)')
INCLUYE = re.compile(r'#include "ZerbatSQL/([\w-]+)/')


def usadas(raiz, area, areas):
    """The areas an area uses in the build: linked or included."""
    carpeta = os.path.join(raiz, 'ZerbatSQL', area)
    nombres = set()
    for base, carpetas, archivos in os.walk(carpeta):
        carpetas[:] = [c for c in carpetas if not AJENAS.match(c)]
        for archivo in archivos:
            if archivo == 'CMakeLists.txt':
                patron = ENLAZA
            elif archivo.endswith(('.h', '.cpp')):
                patron = INCLUYE
            else:
                continue
            with open(os.path.join(base, archivo), encoding='utf-8', errors='replace') as f:
                nombres.update(patron.findall(f.read()))
    return sorted(n for n in nombres if n in areas and n != area)


def revisar_orden(raiz):
    ruta_mapa = os.path.join(raiz, MAPA)
    if not os.path.isfile(ruta_mapa):
        return []
    with open(ruta_mapa, encoding='utf-8') as f:
        filas = [(n, m.group(1)) for n, linea in enumerate(f, 1) if (m := FILA_AREA.match(linea))]
    areas = set(subcarpetas(raiz, 'ZerbatSQL'))
    arriba = set()
    faltas = []
    for n, area in filas:
        if area in areas:
            faltas += [f'{MAPA}:{n}: ZerbatSQL/{area}/ usa ZerbatSQL/{u}/, que no está en una fila de arriba'
                       for u in usadas(raiz, area, areas) if u not in arriba]
        arriba.add(area)
    return faltas


def revisar(raiz):
    return revisar_mapa(raiz) + revisar_readmes(raiz) + revisar_orden(raiz)


# --- the checker's own cases ----------------------------------------------

def arbol(raiz, archivos):
    for ruta, texto in archivos.items():
        completa = os.path.join(raiz, ruta)
        os.makedirs(os.path.dirname(completa), exist_ok=True)
        with open(completa, 'w', encoding='utf-8') as f:
            f.write(texto)


MAPA_BUENO = """# mapa
```
docs/         el mapa
ZerbatSQL/    el programa
```
| `ZerbatSQL/shell/` | [README](../ZerbatSQL/shell/README.md) |
| `ZerbatSQL/ventas/` | [README](../ZerbatSQL/ventas/README.md) |
El ejemplo: `ZerbatSQL/ventas/Factura.h`; las de cada área, `Registro<Area>.cpp`.
"""
BASE = {
    'docs/architecture.md': MAPA_BUENO,
    'ZerbatSQL/ventas/README.md': 'La factura (`Factura.h`), sobre `shell/Principal.h`.\n',
    'ZerbatSQL/ventas/Factura.h': '',
    'ZerbatSQL/shell/README.md': 'La ventana principal (`Principal.h`).\n',
    'ZerbatSQL/shell/Principal.h': '',
}
# (what the case changes in the base tree, a piece of the fault it must give)
CASOS = [
    ({}, None),
    ({'ZerbatSQL/compras/README.md': ''}, 'falta la carpeta ZerbatSQL/compras/'),
    ({'docs/architecture.md': MAPA_BUENO + '`ZerbatSQL/mostrador/`\n'}, 'nombra ZerbatSQL/mostrador'),
    ({'docs/architecture.md': MAPA_BUENO.replace('Factura.h', 'Pedido.h')}, 'nombra ZerbatSQL/ventas/Pedido.h'),
    ({'docs/architecture.md': MAPA_BUENO.replace('../ZerbatSQL/ventas/', '../ZerbatSQL/venta/')}, 'nombra ../ZerbatSQL/venta/'),
    ({'docs/architecture.md': MAPA_BUENO + '```\nbench/        medidas\n```\n'}, 'nombra bench/'),
    ({'ZerbatSQL/ventas/README.md': 'Vea `Recibo.h`.\n'}, 'README.md:1: nombra Recibo.h'),
    ({'ZerbatSQL/ventas/README.md': 'Vea `shell/Arranque.h`.\n'}, 'nombra shell/Arranque.h'),
    ({'ZerbatSQL/ventas/README.md': None}, 'ZerbatSQL/ventas: sin README.md'),
    # The areas' rows: shell above ventas, so shell may use neither ventas'
    # library nor its headers; ventas may use shell's.
    ({'ZerbatSQL/ventas/CMakeLists.txt': 'zbt_add_area(ventas LIBS zbt_shell zbt_ui)\n',
      'ZerbatSQL/ventas/Factura.h': '#include "ZerbatSQL/shell/Principal.h"\n'}, None),
    ({'ZerbatSQL/shell/CMakeLists.txt': 'zbt_add_area(shell LIBS zbt_ventas)\n'},
     'ZerbatSQL/shell/ usa ZerbatSQL/ventas/'),
    ({'ZerbatSQL/shell/Principal.h': '#include "ZerbatSQL/ventas/Factura.h"\n'},
     'ZerbatSQL/shell/ usa ZerbatSQL/ventas/'),
]


def casos():
    errores = []
    for cambios, esperada in CASOS:
        with tempfile.TemporaryDirectory() as raiz:
            archivos = {**BASE, **cambios}
            arbol(raiz, {r: t for r, t in archivos.items() if t is not None})
            faltas = revisar(raiz)
            if esperada is None and faltas:
                errores.append(f'árbol completo, y se quejó: {faltas}')
            if esperada is not None and not any(esperada in f for f in faltas):
                errores.append(f'{cambios}: se esperaba "{esperada}", dio {faltas}')
    return errores


def main(argumentos):
    if argumentos == ['--casos']:
        faltas = casos()
    elif len(argumentos) == 1:
        faltas = revisar(argumentos[0])
    else:
        print(__doc__, file=sys.stderr)
        return 2
    for falta in faltas:
        print(falta)
    return 1 if faltas else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
