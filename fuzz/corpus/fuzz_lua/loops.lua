local t = setmetatable({}, { __index = function(t, k) return k end })
for i = 1, 10 do t[i] = string.rep("ab", i, ",") .. t.x end
while true do pcall(function() while true do end end) end
