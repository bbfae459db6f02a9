#!/usr/bin/env python3
# Writes leaf.quarn byte by byte from the file format alone: one value of
# type quarn::serializetest::Leaf whose int property "n" is 7.
import struct, sys

def ident(name):
    def digit(c):
        if c.isalpha(): return ord(c.lower()) - ord('a') + 1
        if c.isdigit(): return ord(c) - ord('0') + 27
        return 0
    code, ended = digit(name[0]), False
    for i in range(1, 12):
        d = 0
        if not ended:
            c = name[i] if i < len(name) else ''
            d = digit(c) if c else 0
            ended = c == ''
        code = code * 37 + d
    return struct.pack('<Q', code)

def number(name, n): return ident(name) + b'\x00' + struct.pack('<I', n)
def text(name, t): return ident(name) + b'\x01' + struct.pack('<I', len(t)) + t.encode()
def chunk(name, attributes, payload=b''):
    body = struct.pack('<I', len(attributes)) + b''.join(attributes) + payload
    return ident(name) + struct.pack('<I', len(body)) + body

leaf = 'quarn::serializetest::Leaf'
prop = chunk('property', [text('name', 'n'), text('type', 'int')], struct.pack('<i', 7))
value = chunk('value', [text('type', leaf), number('id', 1)], prop)
root = chunk('quarn', [number('rootid', 1), text('roottype', leaf), number('revision', 3),
                       number('numvalues', 1), number('numlinks', 0)], value)
sys.stdout.buffer.write(root)
