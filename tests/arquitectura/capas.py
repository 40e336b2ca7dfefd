#!/usr/bin/env python3
"""The layers' rules that a grep can hold, one rule per command-line name.

  genericas  forms/, toolbar/ and controls/ name no form code and no business
             table: behaviour that belongs to particular definitions lives in
             the area that owns it, registered with forms/Comportamientos.h.
  contexto   only the shell and the login reach the session in force or the
             application object by themselves; every other area is handed
             them (ContextoVentana, a Sesion&, a ZbtADO&).
  globales   the program keeps no scratch message globals (the last answer
             or message text left for whoever looks next).

Usage: capas.py SOURCE_ROOT RULE...   (exit status 1 and the offending lines
when a rule is broken).
"""
import os
import re
import sys

RAIZ = sys.argv[1]
PROGRAMA = os.path.join(RAIZ, 'ZerbatSQL')

# The definition model's own tables and views may be named anywhere: they
# are how a definition-driven window reads its definition.
DEFINICION = {'formularios', 'campos', 'dat_guardar', 'configuracion', 'menu', 'menup'}
CONSTANTES_DEFINICION = {'12_SQLCAMPOS'}
# A form code (C0105, Q0305), a module form code (04_04, 05_GRUPOSEM,
# 02_04 X) or a source object named after its module (06PUC, 08TERCEROS).
# Permission codes (12_013, 01_100) have three digits after the bar.
CODIGO = re.compile(r'\b(?:[A-Z]\d{4}|\d\d_\d\d(?!\d)(?: [A-Z])?|\d\d_[A-Z][A-Z0-9_]*|\d\d[A-Z][A-Z0-9_]+)\b')
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
COMENTARIO = re.compile(r'//[^\n]*')


def fuentes(carpetas, excluir=()):
    for carpeta in carpetas:
        for base, _, archivos in os.walk(os.path.join(PROGRAMA, carpeta)):
            for nombre in sorted(archivos):
                ruta = os.path.join(base, nombre)
                if nombre.endswith(('.cpp', '.h')) and os.path.relpath(ruta, PROGRAMA) not in excluir:
                    yield ruta


def lineas_de_codigo(ruta):
    with open(ruta, encoding='utf-8') as f:
        for n, linea in enumerate(f, 1):
            if linea.lstrip().startswith('#include'):
                continue
            yield n, COMENTARIO.sub('', linea)


def tablas_del_negocio():
    with open(os.path.join(PROGRAMA, 'resources', 'BASEDATOS', 'ESQUEMA'), encoding='utf-8', errors='replace') as f:
        texto = f.read()
    tablas = {t.lower() for t in re.findall(r'CREATE TABLE (?:IF NOT EXISTS )?`?(\w+)', texto, re.I)}
    return tablas - DEFINICION


def genericas():
    tablas = tablas_del_negocio()
    sql = re.compile(r'\b(?:FROM|INTO|UPDATE|JOIN|TABLE)\s+`?(\w+)', re.I)
    faltas = []
    for ruta in fuentes(['forms', 'toolbar', 'controls'], excluir={'forms/Comportamientos.h', 'forms/Comportamientos.cpp'}):
        for n, linea in lineas_de_codigo(ruta):
            for literal in LITERAL.findall(linea):
                nombres = set(sql.findall(literal))
                if literal.strip() in tablas:
                    nombres.add(literal.strip())
                for t in nombres:
                    if t.lower() in tablas:
                        faltas.append(f'{ruta}:{n}: tabla del negocio {t}')
                for c in CODIGO.findall(literal):
                    if c not in CONSTANTES_DEFINICION:
                        faltas.append(f'{ruta}:{n}: código de formulario {c}')
    return faltas


def contexto():
    permitidas = {'shell', 'login', 'contexto'}
    alcance = re.compile(r'\b(?:SesionActual|SesionCompartida|ContextoDeSesion)\s*\(|Programa\(\)\s*\.\s*Aplicacion\b')
    carpetas = [c for c in sorted(os.listdir(PROGRAMA)) if os.path.isdir(os.path.join(PROGRAMA, c)) and c not in permitidas]
    faltas = []
    for ruta in fuentes(carpetas):
        for n, linea in lineas_de_codigo(ruta):
            if alcance.search(linea):
                faltas.append(f'{ruta}:{n}: {linea.strip()}')
    return faltas


def globales():
    globales_ = re.compile(r'\b(?:RespuestaMsg|TextoMensaje)\b')
    faltas = []
    for ruta in fuentes(sorted(os.listdir(PROGRAMA))):
        for n, linea in lineas_de_codigo(ruta):
            if globales_.search(linea):
                faltas.append(f'{ruta}:{n}: {linea.strip()}')
    return faltas


REGLAS = {'genericas': genericas, 'contexto': contexto, 'globales': globales}

if __name__ == '__main__':
    fallas = [f for regla in sys.argv[2:] for f in REGLAS[regla]()]
    for f in fallas:
        print(f)
    sys.exit(1 if fallas else 0)
