# Dictionary loop (compare with dict.js and dict.vbs).
d = {}
total = 0
for i in range(100000):
    k = "k" + str(i % 1000)
    if k in d:
        total += d[k]
    else:
        d[k] = i
print(len(d), total)
