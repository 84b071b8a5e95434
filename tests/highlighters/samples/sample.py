# comment
import os
def greet(name: str) -> str:
    """Docstring
    over two lines."""
    return f"Hello {name}" + 'x\'y'
class Point(object):
    pass
value = 0x1F + 3.5e-2 + len([1, 2])
text = '''another
multi-line'''
