# String concatenation loop (compare with concat.js and concat.vbs).
s = ""
for i in range(20000):
    s += "x" + str(i)
print(len(s))
